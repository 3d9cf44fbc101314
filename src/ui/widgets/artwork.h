#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>

// Quorvane's own pictures: the program icon (a scalable drawing in the resources) and the
// banners, drawn in code for a size in logical pixels at the screen's device pixel ratio.
QIcon ProgramIcon();
// The maker's banner (wide strip with the maker's name).
QPixmap MakerBanner(const QSize& size, qreal devicePixelRatio = 1);
// The partner magazine's banner.
QPixmap PartnerBanner(const QSize& size, qreal devicePixelRatio = 1);
// The tall banner strip of the about dialog.
QPixmap AboutBanner(const QSize& size, qreal devicePixelRatio = 1);
