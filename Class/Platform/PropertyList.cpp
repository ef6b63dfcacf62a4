/*
 * Turns the XML of a property list into nested QVariants by recursive descent. read() loads a file
 * and hands it to parse(), which runs one Reader: document() steps into the plist element, value()
 * converts one element, and dictionary() and array() call value() again for their contents. Each
 * of these leaves the XML reader on the end tag of what it read, which the next step relies on. A
 * failure travels up as an empty optional, with its text kept in the Reader.
 */
#include "Platform/PropertyList.h"

#include <QDateTime>
#include <QFile>
#include <QXmlStreamReader>

namespace PropertyList {
namespace {

// Dictionaries and arrays nest at most this deep: each level is a frame of
// the reader's stack, and no real property list comes near it.
constexpr int kMaximumDepth = 256;

class Reader {
public:
    explicit Reader(const QByteArray &xml) : _xml(xml) {}

    // The result is the first element inside plist; what follows it is not read.
    std::optional<QVariant> document()
    {
        while (_xml.readNextStartElement()) {
            if (_xml.name() == u"plist") {
                if (!_xml.readNextStartElement())
                    return fail("empty plist");
                return value();
            }
            return fail("root element is not plist");
        }
        return fail(_xml.hasError() ? _xml.errorString() : QStringLiteral("no plist element"));
    }

    QString errorText() const { return _error; }

private:
    // Reads the element the reader stands on, up to its end tag.
    std::optional<QVariant> value()
    {
        // Copied, because reading on changes the reader's current name.
        const QString tag = _xml.name().toString();
        if (tag == u"dict" || tag == u"array") {
            // The depth is counted before entering: the 256th nested container sees 255 and is
            // read, the 257th sees 256 and is refused.
            if (_depth == kMaximumDepth)
                return fail(QStringLiteral("containers nested deeper than %1").arg(kMaximumDepth));
            ++_depth;
            std::optional<QVariant> container = tag == u"dict" ? dictionary() : array();
            // Reached on failure as well, so the count stays balanced.
            --_depth;
            return container;
        }
        if (tag == u"true" || tag == u"false") {
            _xml.skipCurrentElement();
            return QVariant(tag == u"true");
        }
        // Child elements inside a plain value raise an error here, which the next check reports.
        const QString text = _xml.readElementText();
        if (_xml.hasError())
            return fail(_xml.errorString());
        if (tag == u"string")
            return QVariant(text);
        if (tag == u"integer") {
            bool ok = false;
            // Decimal only: " 42 " gives 42, while "0x1F" or a number beyond 64 bits is refused.
            const qint64 number = text.trimmed().toLongLong(&ok);
            return ok ? std::optional(QVariant(number)) : fail("bad integer \"" + text + "\"");
        }
        if (tag == u"real") {
            bool ok = false;
            const double number = text.trimmed().toDouble(&ok);
            return ok ? std::optional(QVariant(number)) : fail("bad real \"" + text + "\"");
        }
        // Line breaks and indentation are taken out before decoding: "AQ ID" becomes "AQID", the
        // bytes 1, 2, 3.
        if (tag == u"data")
            return QVariant(QByteArray::fromBase64(text.simplified().remove(' ').toLatin1()));
        if (tag == u"date") {
            QDateTime date = QDateTime::fromString(text.trimmed(), Qt::ISODate);
            if (!date.isValid())
                return fail("bad date \"" + text + "\"");
            // A date without a zone is taken as local time before the conversion.
            return QVariant(date.toUTC());
        }
        return fail("unknown element <" + tag + ">");
    }

    std::optional<QVariant> dictionary()
    {
        QVariantMap map;
        while (_xml.readNextStartElement()) {
            if (_xml.name() != u"key")
                return fail("dictionary entry without key");
            const QString key = _xml.readElementText();
            if (!_xml.readNextStartElement())
                return fail("key \"" + key + "\" without value");
            auto entry = value();
            if (!entry)
                return std::nullopt;
            // A repeated key replaces the earlier value, and the map sorts by key, so the file's
            // order is lost.
            map.insert(key, *entry);
        }
        // The loop ends at the closing tag and at broken XML alike; this tells them apart, so that
        // a truncated dictionary is not returned as complete.
        if (_xml.hasError())
            return fail(_xml.errorString());
        return QVariant(map);
    }

    std::optional<QVariant> array()
    {
        QVariantList list;
        while (_xml.readNextStartElement()) {
            auto entry = value();
            if (!entry)
                return std::nullopt;
            list.append(*entry);
        }
        if (_xml.hasError())
            return fail(_xml.errorString());
        return QVariant(list);
    }

    std::optional<QVariant> fail(const QString &why)
    {
        // The first reason stays, the one closest to the cause.
        if (_error.isEmpty())
            _error = why;
        return std::nullopt;
    }

    QXmlStreamReader _xml;
    QString _error;
    int _depth = 0;
};

}

std::optional<QVariant> parse(const QByteArray &xml, ZError *error)
{
    Reader reader(xml);
    auto result = reader.document();
    // On success the caller's error is left as it was.
    if (!result && error)
        *error = ZError{"PropertyList", 1, "property list: " + reader.errorText()};
    return result;
}

std::optional<QVariant> read(const QString &path, ZError *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = ZError{"PropertyList", 2, path + ": " + file.errorString()};
        return std::nullopt;
    }
    return parse(file.readAll(), error);
}

}
