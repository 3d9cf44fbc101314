#include "net/credential_rule.h"
#include "support/isolated_home.h"

class CredentialRuleTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void credentialsFollowOnlyToTheirHost_data();
    void credentialsFollowOnlyToTheirHost();
};

void CredentialRuleTest::credentialsFollowOnlyToTheirHost_data()
{
    QTest::addColumn<QString>("origin");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("follows");

    const QString h = "http://stats.beispiel.de";
    const QString s = "https://stats.beispiel.de";
    QTest::newRow("same address") << h << h + "/x" << true;
    QTest::newRow("host in capitals") << h << "http://STATS.Beispiel.DE/x" << true;
    QTest::newRow("port 80 spelled out") << h << h + ":80/x" << true;
    QTest::newRow("https, port 443 spelled out") << s << s + ":443/x" << true;
    QTest::newRow("upgrade 80 to 443") << h << s + "/x" << true;
    QTest::newRow("upgrade 80 to 443, ports spelled out") << h + ":80" << s + ":443/x" << true;
    QTest::newRow("upgrade on the same port") << h + ":8080" << s + ":8080/x" << true;
    QTest::newRow("downgrade 443 to 80") << s << h + "/x" << false;
    QTest::newRow("downgrade on the same port") << s + ":8443" << h + ":8443/x" << false;
    QTest::newRow("other port") << h << h + ":8080/x" << false;
    QTest::newRow("https, other port") << s << s + ":8443/x" << false;
    QTest::newRow("upgrade to another port") << h << s + ":8443/x" << false;
    QTest::newRow("upgrade from another port to 443") << h + ":8080" << s + "/x" << false;
    QTest::newRow("other host") << h << "http://andere.beispiel.de/x" << false;
    QTest::newRow("subdomain") << h << "http://x.stats.beispiel.de/x" << false;
    QTest::newRow("upgrade to another host") << h << "https://andere.beispiel.de/x" << false;
    QTest::newRow("other scheme") << h << "ftp://stats.beispiel.de/x" << false;
}

void CredentialRuleTest::credentialsFollowOnlyToTheirHost()
{
    QFETCH(QString, origin);
    QFETCH(QString, target);
    QFETCH(bool, follows);
    QCOMPARE(CredentialsMayFollow(QUrl(origin), QUrl(target)), follows);
}

QUORVANE_TEST_MAIN(CredentialRuleTest, QCoreApplication)
#include "test_credential_rule.moc"
