#pragma once

#include <QWidget>

class CaptchaPictureView;
class ImageVerifyModel;
class QLabel;
class QPushButton;
class TextFieldWrapper;

// "Verifying that you are not a robot...": a new captcha, its answer field, refresh, Verify and a close
// button, on a 378 x 230 card. Made anew for each showing; it fetches its captcha as it is made.
class ImageVerifyView : public QWidget
{
    Q_OBJECT
public:
    explicit ImageVerifyView(QWidget *parent = nullptr);

    ImageVerifyModel &model() { return *m_model; }
    TextFieldWrapper *answerField() const { return m_answer; }
    CaptchaPictureView *picture() const { return m_picture; }
    QLabel *errorLabel() const { return m_error; }
    QPushButton *verifyButton() const { return m_verify; }
    QPushButton *closeButton() const { return m_close; }
    QPushButton *refreshButton() const { return m_refresh; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();

    ImageVerifyModel *m_model;
    TextFieldWrapper *m_answer;
    QWidget *m_answerLine;
    CaptchaPictureView *m_picture;
    QPushButton *m_refresh;
    QLabel *m_error;
    QWidget *m_errorGap;
    QPushButton *m_verify;
    QPushButton *m_close;
};
