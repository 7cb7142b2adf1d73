/*
 * Checks two things. The desktop clipboard keeps both text and a picture. The recording prompts
 * hand out scripted save-file answers in order, reporting each chosen filter index; once the
 * scripted filters run out they fall back to the preselected one, and they return an empty path
 * once no files remain.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "common/recording_prompts.h"
#include "mainwindow/desktop_services.h"

namespace qorvel {

TEST(DesktopServices, ClipboardKeepsTextAndPicture) {
    DesktopServices desktop;
    desktop.clipboard->SetText("甲子年");
    EXPECT_EQ(desktop.clipboard->Text(), "甲子年");
    EXPECT_TRUE(desktop.clipboard->HasText());
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    desktop.clipboard->SetImage(image);
    EXPECT_EQ(desktop.clipboard->Image().size(), QSize(4, 3));
}

TEST(RecordingPrompts, FileDialogsReportTheFilterChosen) {
    RecordingPrompts prompts;
    int chosen = -1;
    Prompts::FileRequest request;
    request.filter = "bmp格式 (*.bmp);;jpg格式 (*.jpg)";
    request.filterIndex = 1;
    request.chosenFilter = &chosen;
    prompts.files = {"a.jpg", "b.bmp"};
    prompts.fileFilters = {0};
    EXPECT_EQ(prompts.SaveFile(request), "a.jpg");
    EXPECT_EQ(chosen, 0);
    EXPECT_EQ(prompts.SaveFile(request), "b.bmp");
    EXPECT_EQ(chosen, 1);  // no scripted filter: the preselected one
    EXPECT_EQ(prompts.SaveFile(request), "");
}

}  // namespace qorvel
