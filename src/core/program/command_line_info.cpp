/*
 * Maps a command line to a help or version request and builds the two texts that are printed for
 * them.
 */
#include "core/program/command_line_info.h"

#include "core/program/product.h"
#include "core/program/program_version.h"

InfoRequest InfoRequestOf(const QStringList& arguments)
{
    // No argument, or more than one, is a normal run: "--help -V" asks for nothing.
    if (arguments.size() != 1)
        return InfoRequest::None;
    const QString& argument = arguments.front();
    // The comparison is exact and case-sensitive, so "--HELP" or "-H" is no request.
    if (argument == QLatin1String("--help") || argument == QLatin1String("-h"))
        return InfoRequest::Help;
    if (argument == QLatin1String("--version") || argument == QLatin1String("-V"))
        return InfoRequest::Version;
    return InfoRequest::None;
}

// The text is a literal: the switch, the file names and the check intervals written here do not
// change with the program's constants or settings.
QString UsageText()
{
    // Laid out the way help2man reads it: the man page is made from this text.
    return QStringLiteral(
        "Aufruf: quorvane [OPTION]\n"
        "Überwacht den monatlichen Traffic Ihrer Website: meldet sich auf der\n"
        "Statistikseite Ihres Webhosters an, zeigt die Monate als Diagramm gegen Ihr\n"
        "Limit in MB und warnt einmal je Lauf, wenn der laufende Monat 90 % des Limits\n"
        "überschreitet. Das Programm lebt im Infobereich der Kontrollleiste.\n"
        "\n"
        "Das Menü seines Symbols (rechte Maustaste) zeigt das Fenster oder blendet es\n"
        "aus, prüft sofort, stellt die automatische Prüfung alle 1, 3, 6, 12 oder 24\n"
        "Stunden ein (ohne Infobereich: der Knopf rechts in der Statuszeile) und beendet\n"
        "das Programm. Jede Prüfung kommt in den Verlauf\n"
        "~/.local/share/quorvane/history.sqlite (nach XDG_DATA_HOME); aus ihm kommt die\n"
        "Prognose für das Monatsende. Das Passwort liegt im Schlüsselbund der Sitzung,\n"
        "wo es einen gibt, sonst verwürfelt in der Datei Quorvane.INI.\n"
        "\n"
        "Optionen:\n"
        "  /AUTOSTART     Start bei der Anmeldung: das Fenster bleibt verborgen, das\n"
        "                 Programm prüft einmal, sobald der Rechner online ist, und\n"
        "                 endet danach, wenn \"Autostop\" angekreuzt ist\n"
        "  -h, --help     diese Hilfe anzeigen und beenden\n"
        "  -V, --version  Versionsnummer anzeigen und beenden\n"
        "\n"
        "Ohne Option öffnet sich das Hauptfenster. Die Einstellungen werden im Fenster\n"
        "vorgenommen und zwischen den Läufen gespeichert.\n");
}

// Letter and bare flags together give "1.0c" without a wrapper, then the plain number follows:
// "Quorvane V1.0c (1.0.342)".
QString VersionText()
{
    // The about dialog's "V1.0c", and the full number that tells builds apart.
    return kProductName + QStringLiteral(" V") + ProgramVersionText(kVersionLetter | kVersionBare)
        + QStringLiteral(" (") + ProgramVersionText(kVersionBare) + QStringLiteral(")\n");
}
