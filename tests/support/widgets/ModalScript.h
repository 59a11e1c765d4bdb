#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <functional>

// Steps run in turn on the modal windows that come up, each on a window of its own. A message box
// no step waits for is noted and closed.
class TModalScript : public QObject {
public:
    template <typename T>
    void Then(const std::function<void(T*)>& step) {
        FSteps.push_back({[](QWidget* widget) { return qobject_cast<T*>(widget) != nullptr; },
                          [step](QWidget* widget) { step(qobject_cast<T*>(widget)); }});
    }
    void Start() { Schedule(); }
    bool Done() const { return FSteps.empty(); }
    QStringList Unexpected;

private:
    struct TStep {
        std::function<bool(QWidget*)> Matches;
        std::function<void(QWidget*)> Run;
    };
    // A timer of its own for each look: a step runs the modal loops of the windows that follow.
    void Schedule() { QTimer::singleShot(30, this, [this] { Tick(); }); }
    void Tick() {
        if (FSteps.empty()) return;
        Schedule();
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || modal == FLast) return;
        if (!FSteps.front().Matches(modal)) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                Unexpected << box->text();
                box->reject();
            }
            return;
        }
        const TStep step = FSteps.front();
        FSteps.pop_front();
        FLast = modal;
        step.Run(modal);
    }

    std::deque<TStep> FSteps;
    QPointer<QWidget> FLast;
};
