#pragma once

#include <QString>

namespace KVO {

// The program's pictures: ":/icons/<NAME>.svg" or ":/icons/<NAME>.png"
// (resources/icons/); empty when the resources hold neither.
QString picturePath(const QString& name);

// HTML for a label: the links "kvo://image/NAME" that the text macro $IMAGE
// writes, as the resource files a label loads. A size or state variant after
// the name ("kvo://image/ICON_HOCH2%5Bn_s16%5D", that is "[n_s16]") takes
// the picture of that name with its variant when the resources hold one,
// else the plain picture (the img element's width and height scale it). A
// name the resources lack stays as written. The pictures of our own pages
// ("vnfile:///sm_steuer.png", a plain file name) are the resource files of
// that name among the pictures, when the resources hold one; a name without
// an ending ("vnfile:///ICON_ELSTERFORMULAR") is found as picturePath finds it.
QString resolveImageLinks(const QString& html);

} // namespace KVO

// The address of the program's picture for an img element of HTML a label
// shows (the size and state are the img element's to give).
QString kvo_getImageUrl(const QString& name, int size, int state = 0);

// An img element of the program's picture at that size (pixels square),
// loadable by a label as it stands. The state is not read (pictures have
// one look).
QString kvo_getImageHtmlUrl(const QString& name, int size, int state = 0);
