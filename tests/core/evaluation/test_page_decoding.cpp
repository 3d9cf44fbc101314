/*
 * Checks DecodePageBytes, which turns a fetched page body into text. A charset named in the
 * Content-Type header takes precedence, then one declared in a meta tag, then a guess between
 * UTF-8 and Windows-1252. Each row gives the raw bytes, the header value and the expected text.
 */
#include "core/evaluation/page_decoding.h"
#include "support/isolated_home.h"

class PageDecodingTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void decode_data();
    void decode();
};

void PageDecodingTest::decode_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QString>("text");

    const QString maerz = QString::fromUtf8("März");
    QTest::newRow("utf-8 without charset")
        << QByteArray("M\xc3\xa4rz") << QByteArray("text/html") << maerz;
    // Bytes that are not valid UTF-8 and come with no charset are read as Windows-1252, and an
    // empty header counts as no header.
    QTest::newRow("windows-1252 without charset") << QByteArray("M\xe4rz") << QByteArray() << maerz;
    QTest::newRow("windows-1252 high range")
        << QByteArray("\x80 \x93x\x94") << QByteArray() << QString::fromUtf8("€ “x”");
    // The header charset is used even where the bytes would be valid UTF-8, so each byte of the
    // two-byte sequence comes out as a character of its own.
    QTest::newRow("header charset wins over the guess")
        << QByteArray("M\xc3\xa4rz") << QByteArray("text/html; charset=ISO-8859-1")
        << QString::fromUtf8("MÃ¤rz");
    QTest::newRow("header charset wins over a stale meta tag")
        << QByteArray("<meta charset=\"utf-8\">M\xe4rz")
        << QByteArray("text/html; charset=windows-1252")
        << QString::fromUtf8("<meta charset=\"utf-8\">März");
    QTest::newRow("quoted header charset")
        << QByteArray("M\xe4rz") << QByteArray("text/html; charset=\"windows-1252\"") << maerz;
    QTest::newRow("meta charset") << QByteArray("<meta charset=\"iso-8859-1\">M\xe4rz")
                                  << QByteArray()
                                  << QString::fromUtf8("<meta charset=\"iso-8859-1\">März");
    QTest::newRow("meta http-equiv")
        << QByteArray("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=utf-8\">"
                      "M\xc3\xa4rz")
        << QByteArray()
        << QString::fromUtf8(
               "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=utf-8\">März");
    // A charset name that cannot be resolved is ignored rather than failing, and the UTF-8 or
    // Windows-1252 guess decides.
    QTest::newRow("unknown charset falls back to the guess")
        << QByteArray("M\xe4rz") << QByteArray("text/html; charset=x-nonsense") << maerz;
    QTest::newRow("utf-8 byte order mark dropped")
        << QByteArray("\xef\xbb\xbfM\xc3\xa4rz") << QByteArray() << maerz;
    QTest::newRow("empty") << QByteArray() << QByteArray() << QString();
}

void PageDecodingTest::decode()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    QFETCH(QString, text);
    QCOMPARE(DecodePageBytes(body, contentType), text);
}

QUORVANE_TEST_MAIN(PageDecodingTest, QCoreApplication)
#include "test_page_decoding.moc"
