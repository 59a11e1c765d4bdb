/*
 * Helpers that lay out and wire the two rows of the monthly and yearly pages.
 */
#include "repeat/widgets/PageHalves.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSpinBox>

#include "repeat/widgets/FrameRepeatPage.h"

void AddHalf(QGridLayout* layout, int row, const QList<QWidget*>& widgets) {
    auto* line = new QHBoxLayout;
    for (QWidget* widget : widgets) line->addWidget(widget);
    line->addStretch(1);
    layout->addLayout(line, row, 0);
}

// Only spin boxes and combo boxes among the controls are connected; other widgets are skipped. The
// radio reports only when it is switched on, so moving between halves signals once, from the newly
// checked radio, and not again from the one switched off.
void FollowHalf(TFrameRepeatPage* page, QRadioButton* radio, const QList<QWidget*>& controls) {
    const auto changed = [page, radio] {
        radio->setChecked(true);
        Q_EMIT page->ValuesChanged();
    };
    for (QWidget* control : controls) {
        if (auto* spin = qobject_cast<QSpinBox*>(control))
            QObject::connect(spin, &QSpinBox::valueChanged, page, changed);
        else if (auto* combo = qobject_cast<QComboBox*>(control))
            QObject::connect(combo, &QComboBox::currentIndexChanged, page, changed);
    }
    QObject::connect(radio, &QRadioButton::toggled, page, [page](bool on) {
        if (on) Q_EMIT page->ValuesChanged();
    });
}
