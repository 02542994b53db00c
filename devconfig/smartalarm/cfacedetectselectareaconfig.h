// The face detection area dialog: the rectangle in which the device looks
// for faces, dragged over a picture captured from the channel.  The face
// detection page loads it after every read of its record (initFaceInfo with
// the record's rectangle and no picture), opens it on a captured picture
// (initFaceInfo with the picture, then exec) and copies the rectangle back
// when it saves (getFaceInfo).
#pragma once

#include "crectareadialog.h"

#include <memory>

struct tagKestrin_FaceRect;
namespace Ui {
class CFaceDetectSelectAreaConfig;
}

class CFaceDetectSelectAreaConfig : public CRectAreaDialog
{
    Q_OBJECT
public:
    explicit CFaceDetectSelectAreaConfig(QWidget *parent = nullptr);
    ~CFaceDetectSelectAreaConfig() override;

    Ui::CFaceDetectSelectAreaConfig *form() const { return ui.get(); }

    // Takes the record's rectangle (none: the dialog's stays) and the
    // picture's path; an empty path forgets the earlier picture.
    void initFaceInfo(const tagKestrin_FaceRect *rect, const QString &picture);
    void getFaceInfo(tagKestrin_FaceRect *rect) const;

public slots:
    void onOK();
    void onCancel();

private:
    std::unique_ptr<Ui::CFaceDetectSelectAreaConfig> ui;
};
