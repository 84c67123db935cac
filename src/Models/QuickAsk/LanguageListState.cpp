/*
 * Keeps the flag for whether the list takes keys, dropping unchanged values before they signal.
 */
#include "Models/QuickAsk/LanguageListState.h"

LanguageListState::LanguageListState(QObject *parent)
    : QObject(parent)
{}

void LanguageListState::setIsActivationLanguages(bool active)
{
    if (m_isActivationLanguages == active)
        return;
    m_isActivationLanguages = active;
    Q_EMIT isActivationLanguagesChanged(active);
}
