/*
 * Lets assistive technology work with a ScaledSlider in whole units while the slider counts finer
 * steps. A factory registered by the first slider supplies the interface, which divides by the
 * scale when reading and multiplies by it when setting.
 */
#include "ui/settings/scaledslider.h"

#include "core/settings/settingsform.h"

#include <QAccessibleWidget>

#include <cmath>
#include <utility>

namespace {

// The slider in units for assistive technology: value, range and step divided by the scale.
class ScaledSliderAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit ScaledSliderAccessible(ScaledSlider *slider)
        : QAccessibleWidget(slider, QAccessible::Slider)
    {
    }

    ScaledSlider *slider() const { return static_cast<ScaledSlider *>(object()); }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        // The cast matters: the value interface is a second base class at its own address, which a
        // void pointer to the whole object would miss.
        if (t == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return SettingsForm::readOut(slider()->unitValue(), slider()->unit());
        return QAccessibleWidget::text(t);
    }

    QVariant currentValue() const override { return slider()->unitValue(); }
    void setCurrentValue(const QVariant &value) override
    {
        // Rounded rather than cut off: 0.29 times 100 comes out just under 29 and would otherwise
        // become 28. setValue() then keeps the result within the range.
        slider()->setValue(int(std::lround(value.toDouble() * slider()->scale())));
    }
    QVariant maximumValue() const override { return double(slider()->maximum()) / slider()->scale(); }
    QVariant minimumValue() const override { return double(slider()->minimum()) / slider()->scale(); }
    // With a scale of 100, a single step of 100 is reported as 1.
    QVariant minimumStepSize() const override { return double(slider()->singleStep()) / slider()->scale(); }
};

QAccessibleInterface *scaledSliderFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("ScaledSlider") && object && object->isWidgetType())
        return new ScaledSliderAccessible(static_cast<ScaledSlider *>(object));
    return nullptr;
}

} // namespace

ScaledSlider::ScaledSlider(int scale, QString unit, QWidget *parent)
    : QSlider(Qt::Horizontal, parent)
    , m_scale(scale)
    , m_unit(std::move(unit))
{
    // Runs for the first slider only, so the factory is registered once.
    static const bool installed = [] {
        QAccessible::installFactory(scaledSliderFactory);
        return true;
    }();
    Q_UNUSED(installed);
}
