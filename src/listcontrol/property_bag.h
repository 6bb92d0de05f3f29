#pragma once
// Where a container keeps the properties of its list controls: named values read with a default and written with
// a default. A value equal to its default is not stored, so a missing name reads as its default.
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace station {

class PropertyBag {
public:
    virtual ~PropertyBag() = default;
    virtual QVariant ReadProperty(const QString& name, const QVariant& defaultValue) const = 0;
    virtual void WriteProperty(const QString& name, const QVariant& value, const QVariant& defaultValue) = 0;
};

// A bag in memory; the dialogs keep one per control instance.
class MemoryPropertyBag : public PropertyBag {
public:
    QVariant ReadProperty(const QString& name, const QVariant& defaultValue) const override
    {
        reads.append(name);
        const auto it = values.constFind(name);
        return it == values.constEnd() ? defaultValue : *it;
    }
    void WriteProperty(const QString& name, const QVariant& value, const QVariant& defaultValue) override
    {
        writes.append(name);
        if (value == defaultValue) values.remove(name);
        else values.insert(name, value);
    }
    QVariantMap values;
    // Every name asked for and every name written, in call order.
    mutable QStringList reads;
    QStringList writes;
};

} // namespace station
