// What a user sends when a reticle misbehaves: with the program's logging
// categories on, a toggle logs its facts and its plan; off (the default), it
// logs nothing.
#include "platform/frame_keeper.h"
#include "platform/logging.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

#include <array>

namespace zentaro::platform {
namespace {

/// The messages logged while it lives.
class LogCapture
{
public:
    LogCapture() : previous_(qInstallMessageHandler(&LogCapture::record)) { lines().clear(); }
    ~LogCapture() { qInstallMessageHandler(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    static QStringList& lines()
    {
        static QStringList recorded;
        return recorded;
    }

private:
    static void record(QtMsgType, const QMessageLogContext& context, const QString& message)
    {
        lines().append(QLatin1String(context.category) + QLatin1String(": ") + message);
    }

    QtMessageHandler previous_;
};

class FrameLogTest : public testing::Test
{
protected:
    void TearDown() override { QLoggingCategory::setFilterRules(QString()); }

    void toggleBothWays()
    {
        QWidget window;
        window.resize(200, 100);
        FrameKeeper keeper(window);
        window.show();
        constexpr std::array<IntRect, 1> kShape = {IntRect{10, 10, 20, 20}};
        keeper.showShaped(kShape);
        keeper.showFramed();
    }
};

TEST_F(FrameLogTest, AToggleLogsItsFactsAndPlanWhenAsked)
{
    QLoggingCategory::setFilterRules(QStringLiteral("zentaro.*.debug=true"));
    LogCapture capture;
    toggleBothWays();
    const QStringList frame = LogCapture::lines().filter(QStringLiteral("zentaro.frame: "));
    ASSERT_EQ(frame.size(), 4) << frame.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(frame[0].contains(QStringLiteral("toggle to frameless")));
    // Off X11 there is no client rectangle to hold: the flags change alone.
    EXPECT_TRUE(frame[1].contains(QStringLiteral("plan: change the frame")));
    EXPECT_TRUE(frame[1].contains(QStringLiteral("hold false")));
    EXPECT_TRUE(frame[3].contains(QStringLiteral("plan: change the frame")));
}

TEST_F(FrameLogTest, NothingIsLoggedByDefault)
{
    EXPECT_FALSE(lcFrame().isDebugEnabled());
    EXPECT_FALSE(lcSession().isDebugEnabled());
    EXPECT_FALSE(lcMove().isDebugEnabled());
    LogCapture capture;
    toggleBothWays();
    EXPECT_TRUE(LogCapture::lines().filter(QStringLiteral("zentaro.")).isEmpty())
        << LogCapture::lines().join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace zentaro::platform

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
