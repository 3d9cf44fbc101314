#include "net/statistics_address.h"
#include "support/isolated_home.h"

class StatisticsAddressTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void validHosts_data();
    void validHosts();
    void credentialsKeepEveryCharacter_data();
    void credentialsKeepEveryCharacter();
    void invalidDomains_data();
    void invalidDomains();
    void wholeAddresses_data();
    void wholeAddresses();
    void refusedAddresses_data();
    void refusedAddresses();
};

void StatisticsAddressTest::validHosts_data()
{
    QTest::addColumn<QString>("domain");
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");

    QTest::newRow("name") << "www.beispiel.de"
                          << "http"
                          << "www.beispiel.de" << -1;
    QTest::newRow("name with port") << "127.0.0.1:8080"
                                    << "http"
                                    << "127.0.0.1" << 8080;
    QTest::newRow("capitals") << "WWW.Beispiel.DE"
                              << "http"
                              << "www.beispiel.de" << -1;
    QTest::newRow("ipv6 with port") << "[::1]:81"
                                    << "http"
                                    << "::1" << 81;
    QTest::newRow("umlaut domain")
        << QString::fromUtf8("müller.de") << "http" << QString::fromUtf8("müller.de") << -1;
    QTest::newRow("https") << "https://www.beispiel.de"
                           << "https"
                           << "www.beispiel.de" << -1;
    QTest::newRow("https in capitals, with port") << "HTTPS://www.beispiel.de:8443"
                                                  << "https"
                                                  << "www.beispiel.de" << 8443;
    QTest::newRow("http spelled out") << "Http://[::1]:81"
                                      << "http"
                                      << "::1" << 81;
}

void StatisticsAddressTest::validHosts()
{
    QFETCH(QString, domain);
    QFETCH(QString, scheme);
    QFETCH(QString, host);
    QFETCH(int, port);

    const QUrl url = StatisticsAddress(domain, "login", "pass");
    QVERIFY(url.isValid());
    QCOMPARE(url.scheme(), scheme);
    QCOMPARE(url.host(), host);
    QCOMPARE(url.port(), port);
    QCOMPARE(url.path(), QString("/logs/traffic.html"));
    QVERIFY(!url.hasQuery());
    QVERIFY(!url.hasFragment());
}

void StatisticsAddressTest::credentialsKeepEveryCharacter_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("password");

    QTest::newRow("plain") << "kunde"
                           << "geheim";
    QTest::newRow("at sign and colon") << "ich@beispiel.de"
                                       << "a:b@c";
    QTest::newRow("path, fragment, percent") << "a/b#c%41"
                                             << "%3/%1#?";
    QTest::newRow("backslash escapes stay") << "x\\ny"
                                            << "pw\\";
    QTest::newRow("blanks") << " kunde "
                            << "ge heim ";
    QTest::newRow("umlauts") << QString::fromUtf8("jürgen") << QString::fromUtf8("grüße");
}

void StatisticsAddressTest::credentialsKeepEveryCharacter()
{
    QFETCH(QString, login);
    QFETCH(QString, password);

    const QUrl url = StatisticsAddress("www.beispiel.de", login, password);
    QVERIFY(url.isValid());
    QCOMPARE(url.host(), QString("www.beispiel.de"));
    QCOMPARE(url.path(), QString("/logs/traffic.html"));
    QCOMPARE(url.userName(QUrl::FullyDecoded), login);
    QCOMPARE(url.password(QUrl::FullyDecoded), password);
    // The encoded form parses back to the same parts.
    const QUrl reparsed = QUrl::fromEncoded(url.toEncoded(), QUrl::StrictMode);
    QCOMPARE(reparsed.host(), QString("www.beispiel.de"));
    QCOMPARE(reparsed.userName(QUrl::FullyDecoded), login);
    QCOMPARE(reparsed.password(QUrl::FullyDecoded), password);
}

void StatisticsAddressTest::invalidDomains_data()
{
    QTest::addColumn<QString>("domain");

    QTest::newRow("empty") << "";
    QTest::newRow("blank inside") << "www.bei spiel.de";
    QTest::newRow("leading blank") << " www.beispiel.de";
    QTest::newRow("user info") << "evil.example@www.beispiel.de";
    QTest::newRow("path") << "www.beispiel.de/logs";
    QTest::newRow("fragment") << "www.beispiel.de#x";
    QTest::newRow("query") << "www.beispiel.de?x";
    QTest::newRow("other scheme") << "ftp://www.beispiel.de";
    QTest::newRow("scheme only") << "https://";
    QTest::newRow("scheme twice") << "https://http://www.beispiel.de";
    QTest::newRow("port not a number") << "www.beispiel.de:http";
    QTest::newRow("port out of range") << "www.beispiel.de:65536";
    QTest::newRow("port zero") << "www.beispiel.de:0";
    QTest::newRow("empty port") << "www.beispiel.de:";
    QTest::newRow("only a port") << ":8080";
    QTest::newRow("backslash") << "www.beispiel.de\\x";
    QTest::newRow("percent") << "www%2ebeispiel.de";
    QTest::newRow("unclosed ipv6") << "[::1";
}

void StatisticsAddressTest::invalidDomains()
{
    QFETCH(QString, domain);
    QVERIFY(!StatisticsAddress(domain, "login", "pass").isValid());
}

void StatisticsAddressTest::wholeAddresses_data()
{
    QTest::addColumn<QString>("domain");
    QTest::addColumn<QString>("address"); // without the credentials

    QTest::newRow("Webalizer folder") << "https://www.beispiel.de/stats/"
                                      << "https://www.beispiel.de/stats/";
    QTest::newRow("AWStats with query, port")
        << "http://127.0.0.1:8080/awstats/awstats.pl?config=www.beispiel.de"
        << "http://127.0.0.1:8080/awstats/awstats.pl?config=www.beispiel.de";
    QTest::newRow("scheme and host in capitals") << "HTTPS://WWW.Beispiel.DE/plesk-stat/webstat/"
                                                 << "https://www.beispiel.de/plesk-stat/webstat/";
    QTest::newRow("query without path") << "https://www.beispiel.de?config=x"
                                        << "https://www.beispiel.de/?config=x";
    QTest::newRow("the root") << "https://www.beispiel.de/"
                              << "https://www.beispiel.de/";
    QTest::newRow("ipv6") << "https://[::1]:81/webalizer/index.html"
                          << "https://[::1]:81/webalizer/index.html";
    // Without a path the address is built as ever.
    QTest::newRow("host only") << "https://www.beispiel.de:8443"
                               << "https://www.beispiel.de:8443/logs/traffic.html";
}

void StatisticsAddressTest::wholeAddresses()
{
    QFETCH(QString, domain);
    QFETCH(QString, address);

    QVERIFY(DomainFieldProblem(domain).isEmpty());
    const QUrl url = StatisticsAddress(domain, "ich@beispiel.de", "a:b#c");
    QVERIFY(url.isValid());
    QCOMPARE(url.toString(QUrl::RemoveUserInfo), address);
    QCOMPARE(url.userName(QUrl::FullyDecoded), QString("ich@beispiel.de"));
    QCOMPARE(url.password(QUrl::FullyDecoded), QString("a:b#c"));
    QVERIFY(!url.hasFragment());
}

void StatisticsAddressTest::refusedAddresses_data()
{
    QTest::addColumn<QString>("domain");
    QTest::addColumn<QString>("word"); // in the message

    QTest::newRow("user and password") << "https://kunde:geheim@www.beispiel.de/stats/"
                                       << "Benutzernamen";
    QTest::newRow("user only") << "http://kunde@www.beispiel.de"
                               << "Benutzernamen";
    QTest::newRow("fragment") << "https://www.beispiel.de/stats/#monat"
                              << "Anker";
    QTest::newRow("fragment after the query") << "https://www.beispiel.de/a?b=c#d"
                                              << "Anker";
    QTest::newRow("ftp") << "ftp://www.beispiel.de/stats/"
                         << "ftp://";
    QTest::newRow("file") << "FILE:///etc/passwd"
                          << "FILE://";
}

void StatisticsAddressTest::refusedAddresses()
{
    QFETCH(QString, domain);
    QFETCH(QString, word);

    const QString problem = DomainFieldProblem(domain);
    QVERIFY2(problem.contains(word), qPrintable(problem));
    QVERIFY(!problem.contains("geheim"));
    QVERIFY(!StatisticsAddress(domain, "login", "pass").isValid());
    // A host as ever is never refused here, whatever the transfer makes of it later.
    QVERIFY(DomainFieldProblem("www.beispiel.de:8080").isEmpty());
}

QUORVANE_TEST_MAIN(StatisticsAddressTest, QCoreApplication)
#include "test_statistics_address.moc"
