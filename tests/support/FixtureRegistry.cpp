/*
 * Collects fixture makers during static initialization and runs them all on request.
 */
#include "support/FixtureRegistry.h"

#include <QByteArray>
#include <QCoreApplication>

#include <vector>

namespace TestSupport {

namespace {

std::vector<std::function<bool()>> &registeredFixtures()
{
    // Created on first use, so fixtures at namespace scope in other source files can register
    // whatever the order of initialization.
    static std::vector<std::function<bool()>> fixtures;
    return fixtures;
}

}

void registerFixture(std::function<bool()> make)
{
    registeredFixtures().push_back(std::move(make));
}

bool makeRegisteredFixtures()
{
    bool made = true;
    for (const std::function<bool()> &make : registeredFixtures())
        made &= make();
    return made;
}

std::optional<int> makeFixturesWhenAsked(int argc, char **argv)
{
    if (argc < 2 || QByteArray(argv[1]) != "--make-fixtures")
        return std::nullopt;
    QCoreApplication app(argc, argv);
    return makeRegisteredFixtures() ? 0 : 1;
}

}
