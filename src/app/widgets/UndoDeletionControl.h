#pragma once

#include <QObject>
#include <QTimer>

class QAction;
class QLabel;
class QMainWindow;
class QToolButton;
class QWidget;
class TdmMain;

// The main window's way back from a deletion made in a window: the command "Отменить удаление"
// (Ctrl+Z), enabled while the base holds such a deletion, and the status bar's notice right after
// one, "Удалено: … — Отменить", whose "Отменить" undoes it.
class TUndoDeletionControl : public QObject {
    Q_OBJECT
  public:
    TUndoDeletionControl(TdmMain& data, QMainWindow* window);

    QAction* Action() const { return FAction; }
    QWidget* Notice() const { return FNotice; }
    // Enables the command when there is something to undo; the newest entry seen so far is noted,
    // so that only a later one is announced.
    void Refresh();
    void Undo();

  Q_SIGNALS:
    // Rows came back; what no change message covers (today's events) is to be shown anew.
    void Undone();

  private:
    // A deletion was noted or undone, by this program or, seen now, by another window.
    void LogChanged();
    // The window's newest deletion, noting its entry; empty when there is none or the base cannot
    // be read just now.
    QString ReadLast();
    void ShowNotice(const QString& text, bool withUndo);

    TdmMain& FData;
    QMainWindow* FWindow;
    QAction* FAction;
    QWidget* FNotice;
    QLabel* FNoticeText;
    QToolButton* FNoticeButton;
    QTimer FHideNotice;
    int FNewestEntry = 0;
};
