/*
 * Builds the text key for one notification: the domain, the month as "yyyy-MM" and the condition
 * name, joined by newlines.
 */
#include "core/history/notification_key.h"

QString NotificationMonth(const QDate& month)
{
    return month.toString(u"yyyy-MM");
}

QString NotificationConditionName(NotificationCondition condition)
{
    switch (condition) {
    case NotificationCondition::LimitWarning:
        return QStringLiteral("limit90");
    case NotificationCondition::ForecastOverLimit:
        return QStringLiteral("forecast");
    }
    // Reached only for a value outside both enum cases, and then the name is empty.
    return QString();
}

QString NotificationKeyText(const NotificationKey& key)
{
    return key.domain + QLatin1Char('\n') + key.month + QLatin1Char('\n')
        + NotificationConditionName(key.condition);
}
