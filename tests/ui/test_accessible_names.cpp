/*
 * Checks through QAccessible what a screen reader learns from the main window. The four settings
 * fields carry their captions as names, and only the password field has the password state. Once
 * filled, the traffic chart takes the notice label's place among the layer's accessible children.
 * The banner images and the status display have names. Each test builds a fresh window with
 * Form1Run after init has cleared stored state.
 */
#include "support/form1_probe.h"
#include "support/form1_run.h"
#include "support/isolated_home.h"
#include "ui/chart/traffic_chart.h"
#include "ui/widgets/clickable_image.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>

namespace {

// Lists the names of the direct accessible children, in the interface's order, so a test can see
// what a screen reader finds under a widget.
QStringList ChildNames(QWidget* widget)
{
    QStringList names;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    for (int i = 0; i < iface->childCount(); ++i)
        names.append(iface->child(i)->text(QAccessible::Name));
    return names;
}

} // namespace

// What the window tells a screen reader; the AT-SPI run of the real program is in tests/e2e.
class TestAccessibleNames : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { Form1Run::ForgetEverything(); }

    void fieldsAreNamedByTheirCaptions_data()
    {
        QTest::addColumn<int>("input");
        QTest::addColumn<QString>("name");
        QTest::newRow("domain") << 0 << QStringLiteral("Domain-Name");
        QTest::newRow("limit") << 1 << QStringLiteral("Limit in MB");
        QTest::newRow("login") << 2 << QStringLiteral("Login");
        QTest::newRow("password") << 3 << QStringLiteral("Passwort");
    }
    void fieldsAreNamedByTheirCaptions()
    {
        QFETCH(int, input);
        QFETCH(QString, name);
        Form1Run run;
        QAccessibleInterface* field
            = QAccessible::queryAccessibleInterface(run.Ui().PropTB(FieldIndex(input)));
        QCOMPARE(field->text(QAccessible::Name), name);
        QCOMPARE(field->role(), QAccessible::EditableText);
        // The password state is what makes AT-SPI announce a password field.
        QCOMPARE(bool(field->state().passwordEdit), input == PasswordField);
    }

    void chartReplacesTheNoticeInTheTree()
    {
        Form1Run run;
        Form1& form = *run.form;
        const QString notice = Probe(form).Label1()->text();
        // The hidden chart is not there yet; the notice is.
        QCOMPARE(ChildNames(Probe(form).Layer()), QStringList {notice});

        // Filling the chart with two months and a 2000 MB limit shows it, after which it is the
        // only child listed.
        form.FillTrafficChart({{"mai 2004", 987.0f}, {"juni 2004", 1234.56f}}, 2000.0f);
        QCOMPARE(
            ChildNames(Probe(form).Layer()), QStringList {QStringLiteral("Traffic-Auswertung")});
        QAccessibleInterface* chart = QAccessible::queryAccessibleInterface(Probe(form).MyChart());
        QCOMPARE(chart->role(), QAccessible::Chart);
        QCOMPARE(chart->childCount(), 0);
        // The description uses German number format, so 1234.56 rounds to 1.234,6 and 2000 becomes
        // 2.000.
        QCOMPARE(chart->text(QAccessible::Description),
            QStringLiteral("mai 2004: 987 MB; juni 2004: 1.234,6 MB; Limit: 2.000 MB"));
        // The notice stays where it was, only covered.
        QVERIFY(Probe(form).Label1()->isVisibleTo(&form));
    }

    void bannersAndStatusAreNamed()
    {
        Form1Run run;
        const QList<QWidget*> widgets {
            run.Ui().Image1(), run.Ui().Image2(), run.Ui().StatusDisplay()};
        for (QWidget* widget : widgets) {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
            // Only a nonempty name is required; its wording is not pinned.
            QVERIFY(!iface->text(QAccessible::Name).isEmpty());
        }
    }
};

QUORVANE_TEST_MAIN(TestAccessibleNames, QApplication)
#include "test_accessible_names.moc"
