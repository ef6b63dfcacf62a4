#pragma once
// A controller with its main window on fresh settings (ControllerTest), and
// its preferences window shown and searched for controls by field name.
#include "ControllerTestFixture.h"
#include "PreferenceController.h"

#include <QAction>
#include <QTest>

class PreferencesTest : public ControllerTest {
protected:
    PreferenceController *show()
    {
        controller->preferencePanelAction();
        PreferenceController *prefs = controller->preferenceController();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(prefs, 30000));
        return prefs;
    }
    template <typename T>
    T *control(const char *name)
    {
        T *found = controller->preferenceController()->findChild<T *>(QLatin1String(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
    void choosePane(PreferenceController *prefs, const char *identifier)
    {
        prefs->findChild<QAction *>(QLatin1String(identifier))->trigger();
    }
    UserDefaults &defaults() { return UserDefaults::standard(); }
};
