#pragma once

#include <QWidget>
#include <functional>

class QAction;
class QKeySequence;
class QLineEdit;
class QMenu;

// A list of records that a host shows: the main window as a view, the list dialog as a browsing
// window or a chooser, or another window. Mode 1 browses (choosing a row edits it), mode 2 chooses
// (choosing a row calls the host's callback).
class TCustomFrameList : public QWidget {
    Q_OBJECT
public:
    enum TListMode { lmBrowse = 1, lmChoose = 2 };
    using TSelectCallback = std::function<void()>;

    explicit TCustomFrameList(QWidget* parent = nullptr) : QWidget(parent) {}

    virtual TCustomFrameList* SetOnSelect(TSelectCallback callback);
    // Makes the row of the id current; nothing when it is not listed.
    virtual void LocateId(int id) = 0;
    // 0 when there is no current row.
    virtual int GetCurrentId() = 0;
    virtual void SetMode(int mode) { FMode = mode; }
    virtual QString GetFilterText() { return {}; }
    virtual void SetFilterText(const QString&) {}
    // The control that gets the focus in a host.
    virtual QWidget* GetGrid() = 0;
    // The host's title for the current mode.
    virtual QString GetCaption() = 0;
    virtual void HandleMessage(int message, long long wParam, long long lParam) = 0;
    virtual void EditCurrent() = 0;
    virtual void ChooseCurrent();
    // Called once, after the frame has been placed in its host.
    virtual void Init() {}
    // Reloads, keeping the current record where possible.
    virtual void Refresh() = 0;
    virtual QLineEdit* GetFilterControl() { return nullptr; }

    int Mode() const { return FMode; }
    // The window that contains the frame; editors opened from the frame belong to it.
    QWidget* GetOwnerForm() const { return window(); }
    static void BeginScreenUpdate(QWidget* window);
    static void EndScreenUpdate(QWidget* window, bool erase);

protected:
    // An action of the frame on its key while the focus is inside the frame, listed in the menu when
    // one is given. On the grid the frame's keys win over the window's commands on the same key.
    QAction* AddFrameAction(const QString& text, const QKeySequence& key, std::function<void()> handler,
                            QMenu* menu = nullptr);
    bool eventFilter(QObject* watched, QEvent* event) override;

    int FMode = lmBrowse;
    TSelectCallback FOnSelect;
};
