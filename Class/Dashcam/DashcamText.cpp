#include "Dashcam/DashcamText.h"

// The string tables are not read here yet: until they are, the key is shown
// in place of its text.
QString dashcamText(const QString &key)
{
    return key;
}
