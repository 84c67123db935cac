#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class AIPrompt;
class AIUser;
class ContentButton;
class KSComandManagerViewModel;
class KSLoginErrorView;
class KSPopViewModeifer;
class QScrollArea;
class QuickCommandModel;
class QVBoxLayout;

// The quick-command manager, 380 wide and 146 + 46 per prompt high (376 at most): "Quick command", "Create
// new", and the user's chat and ask prompts by sortNumber, each row with its icon and title; under the
// pointer a row shows delete (the user's own, after "Are you sure?"), edit and the hide toggle. Rows are
// dragged into a new order. Decisions in model(); "Create new" and edit go to formRequested, and the
// presenter closes the manager before it opens the form.
class KSComandManagerView : public QWidget
{
    Q_OBJECT
public:
    class Row;

    KSComandManagerView(AIUser *user, QuickCommandModel &model, QWidget *parent = nullptr);
    ~KSComandManagerView() override;

    KSComandManagerViewModel *model() const { return m_model; }
    ContentButton *createButton() const { return m_create; }
    QList<Row *> rows() const { return m_rows; }
    QScrollArea *list() const { return m_scroll; }
    KSLoginErrorView *errorView() const { return m_error; }

    // A drop of the row at `from` before the row at `destination` (the row count: after the last).
    void dropRow(int from, int destination);

Q_SIGNALS:
    void closeRequested();
    void formRequested(AIPrompt *prompt);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuildRows();
    void refresh();

    KSComandManagerViewModel *m_model;
    QWidget *m_content;
    ContentButton *m_create;
    QScrollArea *m_scroll;
    QWidget *m_listBody;
    QVBoxLayout *m_listLayout;
    QList<Row *> m_rows;
    KSLoginErrorView *m_error;
};

// One prompt's row in the manager.
class KSComandManagerView::Row : public QWidget
{
    Q_OBJECT
public:
    Row(AIPrompt *prompt, KSComandManagerViewModel &model, QWidget *parent = nullptr);

    AIPrompt *prompt() const { return m_prompt; }
    bool isHighlighted() const;
    QWidget *trashButton() const { return m_trash; }
    QWidget *editButton() const { return m_edit; }
    QWidget *hideButton() const { return m_hide; }
    QWidget *hiddenMark() const { return m_hiddenMark; }
    QWidget *spinner() const { return m_spinner; }
    KSPopViewModeifer *confirmation() const { return m_confirmation; }
    void refresh();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QWidget *makeConfirmation();

    QPointer<AIPrompt> m_prompt;
    KSComandManagerViewModel &m_model;
    QWidget *m_actions;
    QWidget *m_trash = nullptr;
    QWidget *m_spinner = nullptr;
    QWidget *m_edit;
    QWidget *m_hide;
    class NamedImageLabel *m_hideImage;
    QWidget *m_hiddenMark;
    KSPopViewModeifer *m_confirmation = nullptr;
    QPoint m_pressAt;
};
