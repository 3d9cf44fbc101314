#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>

// Quorvane's own pictures, drawn in code: the program icon and the two banners.
QIcon ProgramIcon();
QImage ProgramIconImage(int size);
// The maker's banner (wide strip with the maker's name).
QPixmap MakerBanner(const QSize& size);
// The partner magazine's banner.
QPixmap PartnerBanner(const QSize& size);
// The tall banner strip of the about dialog.
QPixmap AboutBanner(const QSize& size);
