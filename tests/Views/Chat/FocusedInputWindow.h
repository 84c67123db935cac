#pragma once

#include "InputEngineFixture.h"

#include "Views/Chat/Input/KSChatInputView.h"
#include "Widgets/TextInput/AICustomTextEditorMyTextView.h"
#include "Widgets/TextInput/AICustomTextEditorView.h"

#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

// The real chat input in an active window, under a button that can take the focus away; once `show` has
// passed, the input's editor has the keyboard focus.
struct FocusedInputWindow
{
    std::unique_ptr<QWidget> window;
    QPushButton *other = nullptr;
    KSChatInputView *input = nullptr;

    AICustomTextEditorView::MyTextView *textView() const { return input->editor()->textView(); }

    void show(InputEngineFixture &fixture, AIDataChatSession *session, ContentInViewType place,
              const QString &windowId = {})
    {
        window = std::make_unique<QWidget>();
        window->setObjectName(windowId);
        auto *layout = new QVBoxLayout(window.get());
        other = new QPushButton(QStringLiteral("elsewhere"));
        layout->addWidget(other);
        input = new KSChatInputView(place, fixture.user, session, session->chatRecipient(),
                                    fixture.environment());
        layout->addWidget(input);
        window->resize(600, 360);
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        textView()->setFocus();
        QTRY_VERIFY(textView()->hasFocus());
    }
};
