// The open panel's location field read back as a path: the elements that
// still read as the shown folder's keep that folder's true bytes.
#include "Interface/OpenPanelLocation.h"

#include "Platform/FileSystemName.h"

#include <gtest/gtest.h>

namespace {

// Decoding gives the tests the kind of text the program holds, in which an invalid byte such as
// \xe9 survives and encode() can give it back.
QString named(const QByteArray &bytes)
{
    return FileSystemName::decode(bytes);
}

struct LocationCase {
    const char *what;
    QString text;
    QByteArray expected;
};

}

TEST(OpenPanelLocation, TextLeftOrEditedInTheFieldNamesTheTrueFolder)
{
    // The panel shows /cards/fold\xe9/caf\xe9 as "/cards/fold\uFFFD/caf\uFFFD".
    const QString shown = named("/cards/fold\xe9/caf\xe9");
    const std::vector<LocationCase> cases{
        {"left as shown", "/cards/fold\uFFFD/caf\uFFFD", "/cards/fold\xe9/caf\xe9"},
        {"a name typed after it", "/cards/fold\uFFFD/caf\uFFFD/trip", "/cards/fold\xe9/caf\xe9/trip"},
        {"its last element replaced", "/cards/fold\uFFFD/other", "/cards/fold\xe9/other"},
        {"an element above changed", "/cardz/fold\uFFFD", "/cardz/fold\xef\xbf\xbd"},
        {"relative to the folder", "trip", "/cards/fold\xe9/caf\xe9/trip"},
        {"up from the folder", "..", "/cards/fold\xe9"},
        {"empty", "", "/cards/fold\xe9/caf\xe9"},
        {"a trailing slash", "/cards/fold\uFFFD/", "/cards/fold\xe9"},
        {"the root", "/", "/"},
    };
    for (const LocationCase &c : cases)
        EXPECT_EQ(FileSystemName::encode(pathOfLocationText(c.text, shown)), c.expected) << c.what;
}

TEST(OpenPanelLocation, TheParentFolder)
{
    EXPECT_EQ(parentFolder(named("/cards/fold\xe9/caf\xe9")), named("/cards/fold\xe9"));
    // A trailing slash adds no empty element, so "/cards/" and "/cards" have the same parent.
    EXPECT_EQ(parentFolder("/cards/"), "/");
    EXPECT_EQ(parentFolder("/cards"), "/");
    // The root is its own parent, so climbing never ends in an empty path.
    EXPECT_EQ(parentFolder("/"), "/");
}
