#pragma once

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "ui/widgets/LookupEdit.h"
#include "ui/widgets/ChangeEvent.h"
#include "model/Customer.h"
#include "model/DmMain.h"
#include "model/Person.h"
#include "model/Project.h"
#include "model/Task.h"

// Runs the action on the modal window of the class as soon as it is shown; a window the action
// leaves open is closed, so a failed step never blocks the test (checks go into variables).
template <class TForm>
void WhenModal(std::function<void(TForm&)> action) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        auto* form = qobject_cast<TForm*>(QApplication::activeModalWidget());
        if (!form || !form->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        action(*form);
        if (form->isVisible()) form->done(QDialog::Rejected);
    });
    timer->start();
}

// Counts the change messages that reach the windows.
class TBroadcastCounter : public QWidget {
public:
    int Count = 0;

protected:
    bool event(QEvent* event) override {
        if (event->type() == TChangeEvent::EventType()) ++Count;
        return QWidget::event(event);
    }
};

// Types the text as key presses; QTest's own typing knows no Cyrillic letters.
inline void TypeText(QWidget* widget, const QString& text) {
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &release);
    }
}

// What the drop-down does when the user picks the entry of the id.
inline void Choose(TLookupEdit* lookup, int id) {
    const int index = lookup->Combo->findData(id);
    lookup->Combo->setCurrentIndex(index);
    Q_EMIT lookup->Combo->activated(index);
}

inline int AddDictionaryRow(TdmMain& data, const QString& table, const QString& name) {
    data.ExecSQL(QStringLiteral("insert into %1 (Name%1) values (?)").arg(table), {name});
    return data.SelectValue(QStringLiteral("select max(ID%1) from %1").arg(table)).toInt();
}

inline int AddImportance(TdmMain& data, const QString& name, double weight) {
    data.ExecSQL(QStringLiteral("insert into Importance (NameImportance, Weight) values (?, ?)"), {name, weight});
    return data.SelectValue(QStringLiteral("select max(IDImportance) from Importance")).toInt();
}

inline int AddCustomer(TdmMain& data, const QString& name, int importance = 0) {
    TCustomer customer(data);
    customer.NameCustomer = name;
    customer.FIDImportance = importance;
    return customer.Save();
}

inline int AddPerson(TdmMain& data, const QString& name, int customer, int importance = 0) {
    TPerson person(data);
    person.NamePerson = name;
    person.FIDCustomer = customer;
    person.FIDImportance = importance;
    return person.Save();
}

inline int AddProject(TdmMain& data, const QString& name, int customer, int person, int importance = 0) {
    TProject project(data);
    project.NameProject = name;
    project.FIDCustomer = customer;
    project.FIDPerson = person;
    project.FIDImportance = importance;
    return project.Save();
}
