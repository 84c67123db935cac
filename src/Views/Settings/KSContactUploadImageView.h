#pragma once

#include <QScrollArea>

class FeedbackImagesModel;
class QHBoxLayout;
class QPushButton;

// The feedback form's row of attached pictures: the newest first, each with its upload state and a remove
// button on its top-right corner, then the add tile, which opens a picker for one picture file (every kind
// PictureFile reads, offered as one filter first) and is gone while five pictures are attached. 63 points
// high; scrolls sideways.
class KSContactUploadImageView : public QScrollArea
{
    Q_OBJECT
public:
    static constexpr int imageSize = 56;

    explicit KSContactUploadImageView(FeedbackImagesModel &model, QWidget *parent = nullptr);

    FeedbackImagesModel &model() const { return m_model; }
    // The add tile; null while five pictures are attached.
    QPushButton *addTile() const { return m_addTile; }

Q_SIGNALS:
    // A picked file was refused; `message` says why, for the user.
    void pictureRefused(const QString &message);

private:
    void rebuild();
    void pickImage();
    QWidget *pictureCell(const QString &imageId);

    FeedbackImagesModel &m_model;
    QWidget *m_row;
    QHBoxLayout *m_cells;
    QPushButton *m_addTile = nullptr;
};
