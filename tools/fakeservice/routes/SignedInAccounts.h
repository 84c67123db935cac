#pragma once

class QJsonObject;
class QString;

// Makes an account that a sign-in route outside the user routes handed out (the one-tap sign-in, the web
// sign-in page) known to the user routes, which answer for its token from then on, until reset.
void rememberSignedInAccount(const QString &token, const QJsonObject &record);
