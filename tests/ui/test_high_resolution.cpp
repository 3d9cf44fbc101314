#include "support/form1_run.h"
#include "support/isolated_home.h"
#include "ui/widgets/artwork.h"
#include "ui/widgets/clickable_image.h"

#include <QApplication>

// Runs with QT_SCALE_FACTOR=2 (see CMakeLists.txt): every picture is drawn for the fine
// pixels, none stretched from a picture of half the size.
class TestHighResolution : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QCOMPARE(qApp->devicePixelRatio(), 2.0); }

    void bannerIsDrawnAtThePixelRatio()
    {
        Form1Run::ForgetEverything();
        Form1Run run;
        ClickableImage* banner = run.Ui().Image1()->isVisibleTo(run.form.get()) ? run.Ui().Image1()
                                                                                : run.Ui().Image2();
        const bool maker = banner == run.Ui().Image1();
        const QImage shot = banner->grab().toImage();
        QCOMPARE(shot.devicePixelRatio(), 2.0);
        QCOMPARE(shot.size(), banner->size() * 2);
        // What is on the screen is the drawing made for these pixels.
        const QPixmap drawn
            = maker ? MakerBanner(banner->size(), 2) : PartnerBanner(banner->size(), 2);
        QCOMPARE(shot, drawn.toImage().convertToFormat(shot.format()));
    }

    void bannerFollowsItsSize()
    {
        ClickableImage image;
        image.SetArtwork(AboutBanner);
        image.resize(40, 300);
        image.show();
        QCOMPARE(image.pixmap().size(), QSize(80, 600));
        QCOMPARE(image.pixmap().devicePixelRatio(), 2.0);
    }

    void iconIsScalable()
    {
        // A picture-based icon never grows beyond its largest picture; a drawing does.
        const QIcon icon = ProgramIcon();
        const QPixmap pixmap = icon.pixmap(QSize(256, 256), 2.0);
        QCOMPARE(pixmap.size(), QSize(512, 512));
        QCOMPARE(pixmap.devicePixelRatio(), 2.0);
        Form1Run::ForgetEverything();
        Form1Run run;
        QCOMPARE(run.form->windowIcon().pixmap(QSize(32, 32), 2.0).size(), QSize(64, 64));
    }
};

QUORVANE_TEST_MAIN(TestHighResolution, QApplication)
#include "test_high_resolution.moc"
