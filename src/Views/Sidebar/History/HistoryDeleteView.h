#pragma once

#include "Views/Sidebar/History/HistoryDialogCard.h"

#include <functional>

// Asks whether to delete a conversation: Cancel reports false, Delete true. No key stands for either.
class HistoryDeleteView : public HistoryDialogCard
{
    Q_OBJECT
public:
    explicit HistoryDeleteView(std::function<void(bool)> callback, QWidget *parent = nullptr);

private:
    std::function<void(bool)> m_callback;
};
