#pragma once
// An error as a value: what failed (domain and code) and a text for the user.
#include <QString>

struct ZError {
    QString domain;
    int code = 0;
    QString description;

    bool is(const QString &d, int c) const { return domain == d && code == c; }
};
