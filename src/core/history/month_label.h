#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <optional>

// The month a row's label names, as far as it names one: German and English month names, full
// and short, in any case, with HTML entities as pages write them ("m&auml;rz 2026"), and the
// numeric forms "12/2026", "12.2026", "2026-12". A label without a year names the month only.
struct LabelMonth
{
    int month = 0; // 1 … 12
    std::optional<int> year;
};

std::optional<LabelMonth> MonthOfLabel(const QString& label);

// Whether the label names a month other than `month` (a first day). A label that names no month
// names no other; one without a year is compared by its month alone.
bool LabelNamesOtherMonth(const QString& label, const QDate& month);

// The first day of the month the page's figures belong to: the label's month, in the year
// nearest to `now` where the label gives none; the local month of `now` where it names none.
QDate FiguresMonth(const QString& label, const QDateTime& now,
    const QTimeZone& zone = QTimeZone::systemTimeZone());
