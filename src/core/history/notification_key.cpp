#include "core/history/notification_key.h"

QString NotificationMonth(const QDateTime& now, const QTimeZone& zone)
{
    return now.toTimeZone(zone).date().toString(u"yyyy-MM");
}

QString NotificationConditionName(NotificationCondition condition)
{
    switch (condition) {
    case NotificationCondition::LimitWarning:
        return QStringLiteral("limit90");
    case NotificationCondition::ForecastOverLimit:
        return QStringLiteral("forecast");
    }
    return QString();
}
