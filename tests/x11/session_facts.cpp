/*
 * Builds a SessionFacts from the JSON file named by ZENTARO_TEST_SESSION. Each field keeps its
 * default when the variable is unset, the file cannot be opened, or a key is missing or has
 * another type. A parse failure gives an empty object, so every field then keeps its default.
 */
#include "session_facts.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <cstdlib>

namespace zentaro::x11test {

SessionFacts sessionFacts()
{
    SessionFacts facts;
    const char* path = std::getenv("ZENTARO_TEST_SESSION");
    if (path == nullptr) {
        return facts;
    }
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly)) {
        return facts;
    }
    const QJsonObject json = QJsonDocument::fromJson(file.readAll()).object();
    // Overwrites only when the value is a string, so a wrongly typed key leaves the default in
    // place.
    const auto text = [&](const char* key, std::string& into) {
        if (json.value(QLatin1String(key)).isString()) {
            into = json.value(QLatin1String(key)).toString().toStdString();
        }
    };
    const auto flag = [&](const char* key, bool& into) {
        if (json.value(QLatin1String(key)).isBool()) {
            into = json.value(QLatin1String(key)).toBool();
        }
    };
    text("desktop", facts.desktop);
    text("server", facts.server);
    text("pixels", facts.pixels);
    text("pointer", facts.pointer);
    flag("maximises", facts.maximises);
    flag("above_by_rule", facts.aboveByRule);
    // JSON numbers are doubles in QJsonValue, so isDouble is the test for a number here.
    if (json.value(QLatin1String("wm_pid")).isDouble()) {
        facts.windowManagerPid = static_cast<pid_t>(json.value(QLatin1String("wm_pid")).toInt());
    }
    text("wm_pidfile", facts.windowManagerPidFile);
    text("wm_config_home", facts.windowManagerConfigHome);
    return facts;
}

} // namespace zentaro::x11test
