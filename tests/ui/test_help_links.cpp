/*
 * Checks where the help file is looked for beside the program, what ShowHelp opens or reports, and
 * how documents and sites become the URLs handed on for opening. Each help test builds a throwaway
 * program folder in a QTemporaryDir, passed with a trailing native separator, fills it with empty
 * files or folders and calls FindHelpFile or ShowHelp on it. A UrlRecorder made before a call
 * collects the URLs meant for opening, and RecordingPrompts collects each message with its icon,
 * so results are read back instead of shown.
 */
#include "core/program/app_path.h"
#include "support/isolated_home.h"
#include "support/recording_prompts.h"
#include "support/url_recorder.h"
#include "ui/desktop/help_links.h"
#include "ui/desktop/shell_open.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

class TestHelpLinks : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Together the rows fix the order the test expects: the program folder before its hilfe
    // subfolder, index before hilfe, .htm before .html, so hilfe/hilfe.html comes last of eight.
    void findsHelpInItsOrder_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QString>("expected");
        QTest::newRow("program folder before subfolder")
            << QStringList {"index.htm", "hilfe/index.htm"} << QStringList {} << "index.htm";
        QTest::newRow("last of eight")
            << QStringList {"hilfe/hilfe.html"} << QStringList {} << "hilfe/hilfe.html";
        QTest::newRow("index before hilfe")
            << QStringList {"hilfe.htm", "index.html"} << QStringList {} << "index.html";
        QTest::newRow(".htm before .html") << QStringList {"hilfe/index.html", "hilfe/index.htm"}
                                           << QStringList {} << "hilfe/index.htm";
        QTest::newRow("root hilfe before subfolder index")
            << QStringList {"hilfe/index.htm", "hilfe.html"} << QStringList {} << "hilfe.html";
        // Folders bearing candidate names must be passed over, so an entry of that name is not
        // enough; it has to be a file.
        QTest::newRow("folder named index.htm is no help file")
            << QStringList {"hilfe/index.html"} << QStringList {"index.htm", "index.html"}
            << "hilfe/index.html";
        QTest::newRow("none") << QStringList {} << QStringList {"hilfe"} << "";
    }
    void findsHelpInItsOrder()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, folders);
        QFETCH(QString, expected);
        QTemporaryDir app;
        // The program's folder as the program names it: native separators, one at the end.
        const QString appPath = WithTrailingSeparator(app.path());
        for (const QString& folder : folders)
            QVERIFY(QDir().mkpath(appPath + folder));
        for (const QString& file : files) {
            // A subfolder entry such as hilfe/index.htm needs its folder first; opening for
            // writing then creates an empty file, closed when f leaves scope.
            QDir().mkpath(QFileInfo(appPath + file).absolutePath());
            QFile f(appPath + file);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // FindHelpFile answers with native separators, so the expected relative path is converted
        // before joining; an empty expected means no file was found.
        QCOMPARE(FindHelpFile(appPath),
            expected.isEmpty() ? QString() : appPath + QDir::toNativeSeparators(expected));
    }

    void showHelpOpensTheFile()
    {
        QTemporaryDir app;
        const QString appPath = WithTrailingSeparator(app.path());
        QDir().mkpath(appPath + QStringLiteral("hilfe"));
        QFile f(appPath + QStringLiteral("hilfe/index.html"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();

        UrlRecorder recorder;
        RecordingPrompts prompts;
        // With one help file present, exactly its local-file URL must reach the recorder, and no
        // prompt appears.
        ShowHelp(prompts, appPath);
        QVERIFY(prompts.messages.isEmpty());
        QCOMPARE(recorder.urls, QList<QUrl>({QUrl::fromLocalFile(f.fileName())}));
    }

    // The offscreen platform, like a desktop without xdg-open, has nothing to open files with.
    void showHelpWithoutAnOpenerSaysWhereTheFileIs()
    {
        // Elsewhere the file would really open, so the test runs only where opening fails and a
        // message has to stand in.
        if (QGuiApplication::platformName() != QLatin1String("offscreen"))
            QSKIP("this platform can open files");
        QTemporaryDir app;
        const QString appPath = WithTrailingSeparator(app.path());
        QFile f(appPath + QStringLiteral("index.htm"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();

        RecordingPrompts prompts;
        ShowHelp(prompts, appPath);
        QCOMPARE(prompts.messages.size(), 1);
        const QString text = prompts.messages[0].first;
        QVERIFY2(text.startsWith(QStringLiteral("Die Online-Hilfe konnte nicht geöffnet werden")),
            qPrintable(text));
        // f.fileName() uses forward slashes; the message must show the path in the system's own
        // form.
        QVERIFY2(text.contains(QDir::toNativeSeparators(f.fileName())), qPrintable(text));
        QCOMPARE(prompts.messages[0].second, Prompts::Icon::Information);
    }

    void showHelpWithoutFileSaysSoAndOpensNothing()
    {
        QTemporaryDir app;
        UrlRecorder recorder;
        RecordingPrompts prompts;
        ShowHelp(prompts, WithTrailingSeparator(app.path()));
        QVERIFY(recorder.urls.isEmpty());
        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(prompts.messages[0].first,
            QStringLiteral("Die Online-Hilfe konnte leider nicht gefunden werden ..."));
        QCOMPARE(prompts.messages[0].second, Prompts::Icon::Information);
    }

    void helpShipsBesideTheProgram()
    {
        // The build puts the help beside the program, where an installed program has it too.
        const QString programFolder = WithTrailingSeparator(QStringLiteral(QUORVANE_PROGRAM_DIR));
        // By the order above, the build folder must hold none of the four root candidates, or one
        // of them would win over hilfe/index.html.
        QCOMPARE(FindHelpFile(programFolder),
            programFolder + QStringLiteral("hilfe") + QDir::separator()
                + QStringLiteral("index.html"));
    }

    void sitesOpenAsWebAddresses()
    {
        UrlRecorder recorder;
        OpenMakerSite();
        OpenPartnerSite();
        // The recorded URLs follow the call order: maker site first, partner site second.
        QCOMPARE(recorder.urls,
            QList<QUrl>({QUrl(QStringLiteral("http://" QUORVANE_MAKER_SITE)),
                QUrl(QStringLiteral("http://" QUORVANE_PARTNER_SITE))}));
    }

    void documentsBecomeAddresses_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QUrl>("url");
        QTest::newRow("bare host") << "www.example.org" << QUrl("http://www.example.org");
        QTest::newRow("host with query")
            << "www.example.org/?find_update&app=quorvane&ver=1.0.342&win=6.1.0"
            << QUrl("http://www.example.org/?find_update&app=quorvane&ver=1.0.342&win=6.1.0");
        // Read as it stands, localhost:8080 would parse with localhost as its scheme; the row
        // demands http in front instead.
        QTest::newRow("host with port") << "localhost:8080/x" << QUrl("http://localhost:8080/x");
        QTest::newRow("web address kept")
            << "https://example.org/a" << QUrl("https://example.org/a");
        QTest::newRow("mail link kept") << "mailto:support@example.org?subject=Ihre Software"
                                        << QUrl("mailto:support@example.org?subject=Ihre Software");
        QTest::newRow("file path")
            << "/opt/quorvane/hilfe/index.html" << QUrl("file:///opt/quorvane/hilfe/index.html");
        QTest::newRow("file path with blank and hash")
            << "/home/a b/#hilfe.htm" << QUrl::fromLocalFile("/home/a b/#hilfe.htm");
        QTest::newRow("Windows path")
            << "C:\\Tools\\hilfe\\index.htm" << QUrl::fromLocalFile("C:/Tools/hilfe/index.htm");
    }
    void documentsBecomeAddresses()
    {
        QFETCH(QString, document);
        QFETCH(QUrl, url);
        QCOMPARE(DocumentUrl(document), url);
    }
};

QUORVANE_TEST_MAIN(TestHelpLinks, QGuiApplication)
#include "test_help_links.moc"
