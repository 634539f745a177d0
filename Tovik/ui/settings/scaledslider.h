#pragma once

#include <QSlider>
#include <QString>

// A horizontal slider that counts in fractions of its unit (value() is in 1/scale steps), so
// that positions between whole numbers exist, while assistive technology reads and sets it in
// whole units and hears its read-out ("280 px").
class ScaledSlider : public QSlider {
    Q_OBJECT
public:
    /// A slider whose value() counts 1/`scale` of a unit named `unit` ("px").
    ScaledSlider(int scale, QString unit, QWidget *parent = nullptr);

    /// How many steps make one unit.
    int scale() const { return m_scale; }
    /// The value in units.
    double unitValue() const { return double(value()) / m_scale; }
    /// The unit read after the value.
    const QString &unit() const { return m_unit; }

private:
    int m_scale;
    QString m_unit;
};
