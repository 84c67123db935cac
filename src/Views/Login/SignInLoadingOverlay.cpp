/*
 * Fills its area with the sign-in sheet's background and centres a looping animation with one line
 * of text under it. The constructor builds the whole picture once; after that a mouse press turned
 * into clicked() is the only thing it handles itself.
 */
#include "Views/Login/SignInLoadingOverlay.h"

#include "Widgets/Images/VectorAnimationView.h"
#include "Widgets/Style/ThemedStyleSheet.h"

#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

SignInLoadingOverlay::SignInLoadingOverlay(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("signInLoading"));
    // A subclass of QWidget paints a style sheet's background only with this attribute set.
    setAttribute(Qt::WA_StyledBackground);
    ThemedStyleSheet::apply(this,
                            QStringLiteral("#signInLoading { background: @mac-signin-right; }"
                                           "#signInLoadingText { color: @mac-text-header; font-size: 18px;"
                                           " font-weight: 600; }"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addStretch();
    // The text reaches 16 points up into the animation's empty lower edge.
    auto *group = new QWidget;
    // 265 x 124: 120 for the animation and 20 for the text, less the 16 they share.
    group->setFixedSize(265, 120 + 20 - 16);
    auto *animation =
        new VectorAnimationView(QStringLiteral("pdfloading"), VectorAnimationView::LoopMode::loop, true,
                                VectorAnimationView::ContentMode::aspectFit, group);
    animation->setGeometry(0, 0, 265, 120);
    auto *text = new QLabel(tr("Just a moment..."), group);
    text->setObjectName(QStringLiteral("signInLoadingText"));
    text->setGeometry(0, 120 - 16, 265, 20);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(group, 0, Qt::AlignHCenter);
    column->addStretch();
}

void SignInLoadingOverlay::mousePressEvent(QMouseEvent *event)
{
    // Accepting ends the press here; an ignored one would travel on to the parent widget.
    event->accept();
    Q_EMIT clicked();
}
