// The main window at start-up: caption, client area, banner window, the
// menu's structure and access letters, and the window list.
#include "shell_test_support.h"

#include "platform/qt_bridge.h"
#include "shell/banner_picture.h"
#include "shell/banner_window.h"
#include "shell/client_area.h"

#include <QMdiSubWindow>
#include <QPointer>
#include <QtTest>

using namespace shell_test;
using zentaro::shell::Application;
using zentaro::shell::MainWindow;

// Checks the main window as a freshly started Application leaves it: caption, icon, a client area
// of 558 by 172 below the menu bar, the banner sub-window fixed at (0, 0) with size 537 by 150,
// the menu bar's two entries and access letters, and the window list. Qt Test runs init before and
// cleanup after each test slot, so every slot starts from a new Application and sees no other
// slot's resizing, menus or opened windows. The helpers reach the window and menu only through
// app_, so they hold only between init and cleanup.
class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsWithTheMainWindowAndTheBannerOnly();
    void clientAreaHasItsSizeBelowTheMenuBar();
    void clientAreaPaintsColourAndPicture();
    void bannerSitsAtTheTopLeftWithoutTitleBar();
    void bannerShowsThePictureInsideItsBorder();
    void bannerCannotBeMovedOrClosedByTheUser();
    void bannerKeepsItsPlace_data();
    void bannerKeepsItsPlace();
    void menuBarHoldsTheReticleMenuAndInfo();
    void reticleMenuItemsInOrder();
    void windowListShowsTheBannerAlone();
    void altZDropsDownTheReticleMenu();
    void altIOpensTheInformationWindow();
    void closingTheMainWindowTakesTheBanner();

private:
    // Dereferenced without a check: valid only while app_ holds a started Application whose main
    // window still exists; after the close in closingTheMainWindowTakesTheBanner it is null.
    MainWindow& window() const { return *app_->mainWindow(); }
    QMenu& reticleMenu() const { return *window().reticleMenu(); }
    void activateMainWindow() const;

    // Owned here so that cleanup's reset ends it before the next slot's init creates another.
    std::unique_ptr<Application> app_;
};

void MainWindowTest::init()
{
    app_ = std::make_unique<Application>();
    app_->start();
    // Waiting for exposure keeps the geometry, grab and focus checks from reading the window
    // before the platform has shown it.
    QVERIFY(QTest::qWaitForWindowExposed(&window()));
}

void MainWindowTest::cleanup()
{
    app_.reset();
}

// Keyboard and window-list checks need the main window to have focus; a QVERIFY failure here
// returns only from this helper, though Qt Test still records it.
void MainWindowTest::activateMainWindow() const
{
    window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window()));
}

void MainWindowTest::startsWithTheMainWindowAndTheBannerOnly()
{
    // The banner is not a top-level window: it is counted among the client area's sub-windows
    // below instead.
    QCOMPARE(visibleWindows(), QWidgetList{&window()});
    QCOMPARE(window().objectName(), QStringLiteral("MDIForm1"));
    QCOMPARE(window().windowTitle(), QStringLiteral("ZENTARO 1.3"));
    // Both images are converted to RGB32, so alpha and format differences are dropped and only the
    // colours are compared.
    QCOMPARE(window().windowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_RGB32),
             zentaro::platform::commonIconImage().convertToFormat(QImage::Format_RGB32));

    const QList<QMdiSubWindow*> children = window().clientArea()->subWindowList();
    QCOMPARE(children.size(), 1);
    QCOMPARE(children.front()->objectName(), QStringLiteral("Form1"));
    QVERIFY(children.front()->isVisible());
    QVERIFY(QApplication::quitOnLastWindowClosed());
}

void MainWindowTest::clientAreaHasItsSizeBelowTheMenuBar()
{
    const zentaro::shell::ClientArea* area = window().clientArea();
    // The viewport's 558 by 172 plus the menu bar's height gives the window's whole size, so the
    // area fills everything below the bar.
    QCOMPARE(area->viewport()->size(), QSize(558, 172));
    QCOMPARE(area->geometry().top(), window().menuBar()->geometry().bottom() + 1);
    QCOMPARE(window().size(), QSize(558, window().menuBar()->height() + 172));
}

void MainWindowTest::clientAreaPaintsColourAndPicture()
{
    // The area's own painting, without the banner over it.
    QWidget* viewport = window().clientArea()->viewport();
    QImage painted(viewport->size(), QImage::Format_RGB32);
    // Rendering without DrawChildren paints only the viewport's own background, leaving out the
    // banner sub-window that lies over it.
    viewport->render(&painted, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    const QImage picture = zentaro::shell::bannerPicture();
    QCOMPARE(painted.copy(0, 0, 537, 150), picture);
    // The margin right of and below the picture.
    QCOMPARE(QColor(painted.pixel(547, 20)), QColor(64, 0, 0));
    QCOMPARE(QColor(painted.pixel(20, 165)), QColor(64, 0, 0));
}

void MainWindowTest::bannerSitsAtTheTopLeftWithoutTitleBar()
{
    const zentaro::shell::BannerWindow* banner = window().banner();
    QCOMPARE(banner->geometry(), QRect(0, 0, 537, 150));
    QCOMPARE(banner->windowTitle(), QString());
    QVERIFY(banner->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(banner->systemMenu() == nullptr);
    QCOMPARE(banner->widget()->geometry(), QRect(0, 0, 537, 150));
    QCOMPARE(banner->minimumSize(), banner->maximumSize());
}

void MainWindowTest::bannerShowsThePictureInsideItsBorder()
{
    const QImage shown = window().banner()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage picture = zentaro::shell::bannerPicture();
    // With a one-pixel border on every side of 537 by 150, the inside is 535 by 148 from (1, 1),
    // so the picture is cut at its right and bottom, not scaled.
    QCOMPARE(shown.size(), QSize(537, 150));
    // A one-pixel border all round.
    for (const QPoint p : {QPoint(0, 0), QPoint(536, 75), QPoint(268, 149), QPoint(0, 149)}) {
        QCOMPARE(QColor(shown.pixel(p)), QColor(0, 0, 0));
    }
    // The inside holds the picture from its top-left pixel, cut at 535 x 148.
    QCOMPARE(shown.copy(1, 1, 535, 148), picture.copy(0, 0, 535, 148));
}

void MainWindowTest::bannerCannotBeMovedOrClosedByTheUser()
{
    zentaro::shell::BannerWindow* banner = window().banner();
    activateMainWindow();
    // A drag anywhere on it.
    QTest::mousePress(banner, Qt::LeftButton, {}, QPoint(20, 5));
    QTest::mouseMove(banner, QPoint(120, 60));
    QTest::mouseRelease(banner, Qt::LeftButton, {}, QPoint(120, 60));
    QTest::mouseDClick(banner, Qt::LeftButton, {}, QPoint(20, 5));
    QCOMPARE(banner->geometry(), QRect(0, 0, 537, 150));
    QVERIFY(!banner->isMaximized());
    // A close request, and the client area's close shortcut.
    QVERIFY(!banner->close());
    QTest::keyClick(&window(), Qt::Key_F4, Qt::ControlModifier);
    // Lets a close queued by Ctrl+F4 run before the sub-windows are counted.
    QCoreApplication::processEvents();
    QCOMPARE(window().clientArea()->subWindowList().size(), 1);
    QVERIFY(banner->isVisible());
}

void MainWindowTest::bannerKeepsItsPlace_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("maximise");
    QTest::newRow("larger") << QSize(900, 640) << false;
    QTest::newRow("smaller") << QSize(300, 120) << false;
    // The size column is unused in this row; the window is maximised instead.
    QTest::newRow("maximised") << QSize() << true;
}

void MainWindowTest::bannerKeepsItsPlace()
{
    QFETCH(QSize, size);
    QFETCH(bool, maximise);
    const QSize before = window().clientArea()->viewport()->size();
    if (maximise) {
        window().showMaximized();
    } else {
        window().resize(size);
    }
    // Polls until the resize or maximise has reached the viewport, so the banner's geometry is
    // read after the layout changed.
    QTRY_VERIFY(window().clientArea()->viewport()->size() != before);
    QCOMPARE(window().banner()->geometry(), QRect(0, 0, 537, 150));
    // What the larger area adds shows the background colour.
    const QImage shown = window().clientArea()->viewport()->grab().toImage();
    // Only a viewport wider than 600 reaches past the picture at its bottom-right pixel; the
    // smaller row skips this check.
    if (shown.width() > 600) {
        QCOMPARE(QColor(shown.pixel(shown.width() - 1, shown.height() - 1)), QColor(64, 0, 0));
    }
}

void MainWindowTest::menuBarHoldsTheReticleMenuAndInfo()
{
    const QList<QAction*> entries = window().menuBar()->actions();
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries[0]->menu(), &reticleMenu());
    QCOMPARE(reticleMenu().objectName(), QStringLiteral("mnuZentaro"));
    QCOMPARE(reticleMenu().title(), QStringLiteral("&Zentaro"));
    // "&Info" is a command on the bar itself, without a drop-down.
    QCOMPARE(entries[1]->objectName(), toQString(kInfoEntry.name));
    QCOMPARE(entries[1]->text(), toQString(kInfoEntry.caption));
    QVERIFY(entries[1]->menu() == nullptr);
    // The access letters.
    QCOMPARE(QKeySequence::mnemonic(reticleMenu().title()), QKeySequence(Qt::ALT | Qt::Key_Z));
    QCOMPARE(QKeySequence::mnemonic(entries[1]->text()), QKeySequence(Qt::ALT | Qt::Key_I));
}

void MainWindowTest::reticleMenuItemsInOrder()
{
    // Emitting aboutToShow fills the menu as a drop-down would without showing it; the first eight
    // actions must match kReticleMenu and the ninth must be a separator.
    emit reticleMenu().aboutToShow();
    const QList<QAction*> actions = reticleMenu().actions();
    QVERIFY(actions.size() >= 9);
    for (int i = 0; i < 8; ++i) {
        const MenuEntry& item = kReticleMenu[static_cast<std::size_t>(i)];
        QCOMPARE(actions[i]->objectName(), toQString(item.name));
        QCOMPARE(actions[i]->text(), toQString(item.caption));
        QVERIFY(!actions[i]->isCheckable());
    }
    QVERIFY(actions[8]->isSeparator());
}

void MainWindowTest::windowListShowsTheBannerAlone()
{
    activateMainWindow();
    QList<QAction*> entries = windowList(reticleMenu());
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries[0]->text(), QStringLiteral("&1"));
    QVERIFY(entries[0]->isCheckable());
    QVERIFY(entries[0]->isChecked());

    // Rebuilt, not appended to, at each drop-down; choosing the entry keeps
    // the banner active.
    entries[0]->trigger();
    entries = windowList(reticleMenu());
    QCOMPARE(entries.size(), 1);
    QVERIFY(entries[0]->isChecked());
    QCOMPARE(window().clientArea()->currentSubWindow(), window().banner());
}

void MainWindowTest::altZDropsDownTheReticleMenu()
{
    activateMainWindow();
    QTest::keyClick(&window(), Qt::Key_Z, Qt::AltModifier);
    QTRY_VERIFY(reticleMenu().isVisible());
    reticleMenu().close();
    QVERIFY(app_->windows().find("Form9") == nullptr);
}

void MainWindowTest::altIOpensTheInformationWindow()
{
    activateMainWindow();
    QTest::keyClick(&window(), Qt::Key_I, Qt::AltModifier);
    QTRY_VERIFY(app_->windows().find("Form9") != nullptr);
    QVERIFY(app_->windows().find("Form9")->isVisible());
    QVERIFY(!reticleMenu().isVisible());
}

void MainWindowTest::closingTheMainWindowTakesTheBanner()
{
    // A QPointer turns null when its sub-window is deleted, which shows the banner going with the
    // main window.
    const QPointer<QMdiSubWindow> banner = window().banner();
    QVERIFY(window().close());
    // Waits, since the application may drop its main window only after close returns.
    QTRY_VERIFY(app_->mainWindow() == nullptr);
    QVERIFY(banner.isNull());
}

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
