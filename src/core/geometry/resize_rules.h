#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

// A geometry record: "Left:Top:Width:Height" in twips, each value the shortest decimal text
// in the user's number format.
QString GeometryRecordText(const QRectF& twips);
// The record read back field by field; nothing when a field is missing or not a number.
std::optional<QRectF> ParseGeometryRecord(const QString& record);

// The recorded geometry of the window (outer) and of the five controls that follow its size.
struct LayoutRecords
{
    QRectF window;
    QRectF frame1;
    QRectF layer;
    QRectF chart;
    QRectF frame2;
    QRectF frame3;
};

// The outcome of one adjust pass.
struct LayoutPass
{
    double widthDelta = 0;
    double heightDelta = 0;
    // Set when the window is narrower (lower) than recorded: it goes back to the recorded size.
    std::optional<double> windowWidth;
    std::optional<double> windowHeight;
    QRectF frame1;
    QRectF layer;
    QRectF chart;
    QRectF frame2;
    QRectF frame3;
};

// Every value comes from the records plus the window's size difference, never from the
// current geometry, so repeated or nested passes at one size give one result. The chart pane
// (Frame1, Layer, chart) grows, the settings column (Frame2) moves right and grows downwards,
// the control pane (Frame3) moves right and down.
LayoutPass AdjustLayout(const LayoutRecords& records, const QSizeF& windowOuterSize);
