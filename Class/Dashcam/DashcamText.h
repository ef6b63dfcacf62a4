#pragma once
// The dashcam part's texts by string-table key, in the language chosen in the
// viewer settings. Every text of the recording table and the recorder-settings
// alerts goes through this one function.
#include <QString>

QString dashcamText(const QString &key);
