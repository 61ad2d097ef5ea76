/*
 * Builds the main window: an MDI client area holding the banner, one action per menu entry, and a
 * menu whose window list is rebuilt each time it opens. The constructor must call
 * createClientArea, createActions and createMenus in that order, because createMenus reads the
 * client area, the reticle actions and the info action. kHandlers is checked during compilation
 * against kMenuEntries, so createActions can pair entry i with handler i. Each menu handler passes
 * its entry's name to windowOpenedBy and hands the result to registry_.show.
 */
#include "shell/main_window.h"

#include "designs/units.h"
#include "platform/platform.h"
#include "platform/qt_bridge.h"
#include "shell/banner_picture.h"
#include "shell/banner_window.h"
#include "shell/client_area.h"
#include "shell/menu_table.h"
#include "shell/window_registry.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

#include <array>

namespace zentaro::shell {
namespace {

using platform::toQString;

/// Each menu item's handler, in the order of kMenuEntries.
struct MenuHandler
{
    std::string_view name;
    void (MainWindow::*handler)();
};

// The size is tied to kMenuEntries, so a new menu entry without a handler fails to compile; the
// static_assert below checks the order.
constexpr std::array<MenuHandler, kMenuEntries.size()> kHandlers{{
    {"mnuStandardBianco", &MainWindow::mnuStandardBianco_Click},
    {"mnuGriglia", &MainWindow::mnuGriglia_Click},
    {"mnuSatndardRossoFine", &MainWindow::mnuSatndardRossoFine_Click},
    {"mnuCroceRossa", &MainWindow::mnuCroceRossa_Click},
    {"mnuCroceRossaMicrometrica", &MainWindow::mnuCroceRossaMicrometrica_Click},
    {"mnuCampoCCD", &MainWindow::mnuCampoCCD_Click},
    {"mnuPunto", &MainWindow::mnuPunto_Click},
    {"mnuCentratore", &MainWindow::mnuCentratore_Click},
    {"mnuInfo", &MainWindow::mnuInfo_Click},
}};

// Compares names index by index during compilation, so a renamed or reordered entry stops the
// build rather than connecting the wrong handler.
constexpr bool handlersFollowTheMenu()
{
    for (std::size_t i = 0; i < kMenuEntries.size(); ++i) {
        if (kHandlers[i].name != kMenuEntries[i].name) {
            return false;
        }
    }
    return true;
}
static_assert(handlersFollowTheMenu(), "one handler per menu item, in the menu's order");

constexpr std::string_view kMenuName = "mnuZentaro";
constexpr std::string_view kMenuCaption = "&Zentaro";

constexpr std::string_view kWindowName = "MDIForm1";
constexpr std::string_view kCaption = "ZENTARO 1.3";

// The client area, in twips: 558 x 172 pixels at 96 dpi.
constexpr int kClientWidthTwips = 8370;
constexpr int kClientHeightTwips = 2580;

/// Up to the ninth entry, the number is the entry's access letter.
constexpr int kMaxNumberedAccessKey = 9;

/// "&1 caption", or "&1" alone for a child without a caption.
QString windowListText(int number, const QString& caption)
{
    // Number 3 gives "&3", with 3 as its access key; number 12 gives plain "12", with no access
    // key.
    QString text = number <= kMaxNumberedAccessKey ? QStringLiteral("&%1").arg(number)
                                                   : QString::number(number);
    if (!caption.isEmpty()) {
        // Ampersands in the title are doubled so that a title like "A&B" shows as written instead
        // of making B an access key; the copy leaves the child's title unchanged.
        text += QLatin1Char(' ') + QString(caption).replace(QLatin1Char('&'), QStringLiteral("&&"));
    }
    return text;
}

} // namespace

MainWindow::MainWindow(WindowRegistry& registry) : registry_(registry), picture_(bannerPicture())
{
    setObjectName(toQString(kWindowName));
    setWindowTitle(toQString(kCaption));
    setWindowIcon(platform::commonIcon());
    // Closing it ends it and the banner; the windows it opened stay.
    setAttribute(Qt::WA_DeleteOnClose);

    // createMenus fills the menu through updateWindowMenu, which reads clientArea_ and
    // reticleActions_, and it adds infoAction_, so both earlier calls must have run.
    createClientArea();
    createActions();
    createMenus();
    resize(sizeHint()); // the client area's size below the menu bar
}

void MainWindow::createClientArea()
{
    const double dpi = platform::logicalDpi(this);
    // Twips are converted at the window's logical dpi and rounded to whole pixels.
    const QSize clientSize(roundToInt(twipsToPixels(kClientWidthTwips, dpi)),
                           roundToInt(twipsToPixels(kClientHeightTwips, dpi)));
    clientArea_ = new ClientArea(picture_, clientSize);
    clientArea_->setObjectName(QStringLiteral("clientArea"));
    setCentralWidget(clientArea_);

    // The client area and the banner are both given picture_.
    banner_ = new BannerWindow(picture_);
    clientArea_->addSubWindow(banner_);
    banner_->move(0, 0);
    banner_->show();
}

void MainWindow::createActions()
{
    for (std::size_t i = 0; i < kMenuEntries.size(); ++i) {
        auto* action = new QAction(toQString(kMenuEntries[i].caption), this);
        action->setObjectName(toQString(kMenuEntries[i].name));
        connect(action, &QAction::triggered, this, kHandlers[i].handler);
        // The first kReticleMenu.size() entries go into the menu; any later entry is stored as
        // infoAction_, so only the last one is kept.
        if (i < kReticleMenu.size()) {
            reticleActions_.append(action);
        } else {
            infoAction_ = action;
        }
    }
}

void MainWindow::createMenus()
{
    zentaroMenu_ = menuBar()->addMenu(toQString(kMenuCaption));
    zentaroMenu_->setObjectName(toQString(kMenuName));
    updateWindowMenu();
    // Rebuilding on aboutToShow lists subwindows opened or closed since the last time; the call
    // above fills the menu before it is first shown.
    connect(zentaroMenu_, &QMenu::aboutToShow, this, &MainWindow::updateWindowMenu);

    menuBar()->addAction(infoAction_);
}

void MainWindow::updateWindowMenu()
{
    zentaroMenu_->clear(); // deletes the old window-list entries, which it owns
    // The reticle actions are added again after each clear(); their parent is this window, so
    // clear() does not delete them.
    zentaroMenu_->addActions(reticleActions_);

    const QList<QMdiSubWindow*> children = clientArea_->subWindowList();
    if (children.isEmpty()) {
        // With no children, the menu shows only the reticle actions and no separator.
        return;
    }
    zentaroMenu_->addSeparator();
    // The current child is the active one whenever the main window is.
    const QMdiSubWindow* current = clientArea_->currentSubWindow();
    for (qsizetype i = 0; i < children.size(); ++i) {
        QMdiSubWindow* child = children.at(i);
        // Numbers come from list positions starting at 1, so they shift when an earlier child
        // closes.
        QAction* entry =
            zentaroMenu_->addAction(windowListText(static_cast<int>(i + 1), child->windowTitle()));
        entry->setCheckable(true);
        entry->setChecked(child == current);
        // With child as the context object, the connection is dropped when that subwindow is
        // destroyed.
        connect(entry, &QAction::triggered, child,
                [area = clientArea_, child] { area->setActiveSubWindow(child); });
    }
}

void MainWindow::mnuStandardBianco_Click()
{
    registry_.show(windowOpenedBy("mnuStandardBianco"));
}
void MainWindow::mnuGriglia_Click()
{
    registry_.show(windowOpenedBy("mnuGriglia"));
}
void MainWindow::mnuSatndardRossoFine_Click()
{
    registry_.show(windowOpenedBy("mnuSatndardRossoFine"));
}
void MainWindow::mnuCroceRossa_Click()
{
    registry_.show(windowOpenedBy("mnuCroceRossa"));
}
void MainWindow::mnuCroceRossaMicrometrica_Click()
{
    registry_.show(windowOpenedBy("mnuCroceRossaMicrometrica"));
}
void MainWindow::mnuCampoCCD_Click()
{
    registry_.show(windowOpenedBy("mnuCampoCCD"));
}
void MainWindow::mnuPunto_Click()
{
    registry_.show(windowOpenedBy("mnuPunto"));
}
void MainWindow::mnuCentratore_Click()
{
    registry_.show(windowOpenedBy("mnuCentratore"));
}
void MainWindow::mnuInfo_Click()
{
    registry_.show(windowOpenedBy("mnuInfo"));
}

} // namespace zentaro::shell
