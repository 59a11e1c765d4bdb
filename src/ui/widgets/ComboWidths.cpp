#include "ui/widgets/ComboWidths.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <algorithm>

namespace {
// Names up to this many characters show whole in the field; the drop-down list shows any.
constexpr int kMaxShownLength = 40;
}  // namespace

void FitComboToTexts(QComboBox* Combo, const QList<QString>& texts) {
    // Only the longest names can be the widest: a list of thousands is not measured name by name.
    constexpr int kMeasured = 40;
    QList<const QString*> longest;
    longest.reserve(texts.size());
    for (const QString& text : texts) longest << &text;
    const auto byLength = [](const QString* a, const QString* b) { return a->size() > b->size(); };
    if (longest.size() > kMeasured) {
        std::nth_element(longest.begin(), longest.begin() + kMeasured, longest.end(), byLength);
        longest.resize(kMeasured);
    }
    const QFontMetrics metrics(Combo->font());
    int widest = 0;
    for (const QString* text : longest) widest = std::max(widest, metrics.horizontalAdvance(*text));
    // The list's own entries may add room of their own (a check mark, margins) to the text.
    if (texts.size() <= kMeasured) widest = std::max(widest, Combo->view()->sizeHintForColumn(0));
    // The drop-down list shows every name whole.
    QAbstractItemView* view = Combo->view();
    const int scrollBar = view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    view->setMinimumWidth(widest + scrollBar + 4 * view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 16);
    // The field itself grows to the widest name, up to a limit beyond which it would crowd its window.
    // Measured on a wide letter, so that names of that many Cyrillic letters fit.
    const int limit = metrics.horizontalAdvance(QString(kMaxShownLength, QChar(u'ш')));
    QStyleOptionComboBox option;
    option.initFrom(Combo);
    const QSize wanted = Combo->style()->sizeFromContents(QStyle::CT_ComboBox, &option,
                                                          QSize(std::min(widest, limit), metrics.height()), Combo);
    Combo->setMinimumWidth(wanted.width());
}

