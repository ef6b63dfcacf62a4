/*
 * Asks the shared language manager at each call, caching nothing here.
 */
#include "Dashcam/DashcamText.h"

#include "Dashcam/TRLanguageManager.h"

QString dashcamText(const QString &key)
{
    return TRLanguageManager::sharedInstance().userLanguageStringForStringTableWithKey(key);
}
