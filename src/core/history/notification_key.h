#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>

// The two reasons for a desktop notification; each is given once per month and domain.
enum class NotificationCondition {
    LimitWarning, // the current month passed 90 % of the limit
    ForecastOverLimit, // the month-end forecast lies above the limit
};

struct NotificationKey
{
    QString domain; // HistoryDomain()
    QString month; // NotificationMonth()
    NotificationCondition condition = NotificationCondition::LimitWarning;
};

// The local calendar month of `now`, "2026-12".
QString NotificationMonth(
    const QDateTime& now, const QTimeZone& zone = QTimeZone::systemTimeZone());

// The condition's name in the history file; stable, never shown.
QString NotificationConditionName(NotificationCondition condition);
