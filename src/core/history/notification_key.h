#pragma once

#include <QDate>
#include <QString>

// The two reasons for a desktop notification; each is given once per month and domain.
enum class NotificationCondition {
    LimitWarning, // the current month passed 90 % of the limit
    ForecastOverLimit, // the month-end forecast lies above the limit
};

struct NotificationKey
{
    QString domain; // HistoryDomain()
    QString month; // NotificationMonth() of the month the figures belong to
    NotificationCondition condition = NotificationCondition::LimitWarning;
};

// The month of the day `month`, "2026-12". Keyed by the figures' month (FiguresMonth), a page
// that still shows last month cannot use up this month's notification.
QString NotificationMonth(const QDate& month);

// The condition's name in the history file; stable, never shown.
QString NotificationConditionName(NotificationCondition condition);

// The key as one text, to remember it in a set.
QString NotificationKeyText(const NotificationKey& key);
