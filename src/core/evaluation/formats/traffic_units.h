#pragma once

#include <QStringView>

#include <optional>

// Quorvane's megabyte: 1,000,000 bytes.
inline constexpr double kBytesPerMegabyte = 1e6;

// A count of digits only ("1982013"); nothing for anything else or more than 15 digits.
std::optional<double> WholeNumber(QStringView text);

// A size as the generated pages write it, in bytes: "0", "512 Bytes", "12.34 KB", "5,79 GB",
// "1.234,56 MB", "1 024.00 TB". The number may use a decimal point or comma and group its
// thousands by point, comma, blank or apostrophe; the unit goes by the powers of 1024 (B, KB,
// MB, GB, TB, and the French Ko, Mo, Go, To). Nothing for a text that is no such size.
std::optional<double> SizeInBytes(QStringView text);
