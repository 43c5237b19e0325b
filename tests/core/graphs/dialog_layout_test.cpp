/*
 * Checks dialog geometry as plain arithmetic on sizes and rectangles. A client size is first held
 * at a minimum per side; a layout function then takes a client size and the measured controls and
 * returns the same controls with new places. Rows are checked against the bottom of the row above
 * and the last row against the client's bottom edge, so heights and gaps must add up to the whole
 * client height. The last test places a whole dialog on the screen.
 */
#include "core/graphs/dialog_layout.h"

#include <gtest/gtest.h>

namespace {

TEST(DialogLayout, ClientSizesSnapToTheirMinimum)
{
    struct Case {
        TDialogSize client;
        TDialogSize minimum;
        TDialogSize snapped;
    };
    // Each side is raised on its own: 300x100 keeps its width and only the height goes up to 167.
    // 194 and 233 lie one below their minimum, 195x167 exactly on it.
    const Case cases[] = {
        {{100, 100}, LineNamesMinClient, {195, 167}},
        {{300, 100}, LineNamesMinClient, {300, 167}},
        {{194, 500}, LineNamesMinClient, {195, 500}},
        {{195, 167}, LineNamesMinClient, {195, 167}},
        {{0, 0}, ActiveLinesMinClient, {190, 234}},
        {{400, 233}, ActiveLinesMinClient, {400, 234}},
    };
    for (const Case& c : cases) {
        const TDialogSize snapped = SnapClientSize(c.client, c.minimum);
        EXPECT_EQ(snapped.Width, c.snapped.Width) << c.client.Width << "x" << c.client.Height;
        EXPECT_EQ(snapped.Height, c.snapped.Height) << c.client.Width << "x" << c.client.Height;
    }
}

// Controls as a dialog measures them before its layout: only their sizes and the top of
// Label1 count, the places are left over from an earlier size.
TLineNamesControls MeasuredLineNames()
{
    TLineNamesControls controls;
    controls.Label1 = {3, 10, 50, 26};
    controls.lbLines = {7, 7, 7, 7};
    controls.Label2 = {1, 1, 50, 13};
    controls.edLine = {1, 1, 50, 21};
    controls.btnOK = {1, 1, 75, 25};
    controls.btnCancel = {1, 1, 80, 25};
    return controls;
}

TEST(DialogLayout, LegendStacksItsControlsUnderTheFirstLabel)
{
    const TLineNamesControls c = LayoutLineNames({300, 400}, MeasuredLineNames());
    for (const TDialogRect& r : {c.Label1, c.lbLines, c.Label2, c.edLine}) {
        EXPECT_EQ(r.Left, 10);
        EXPECT_EQ(r.Width, 280);
    }
    EXPECT_EQ(c.Label1.Top, 10);
    EXPECT_EQ(c.Label1.Height, 26);
    EXPECT_EQ(c.lbLines.Top, 41);
    // The 40 is a margin of 10 at the top and at the bottom plus four gaps of 5, which leaves 275
    // for the list.
    EXPECT_EQ(c.lbLines.Height, 400 - (26 + 13 + 21 + 25) - 40);
    EXPECT_EQ(c.Label2.Top, c.lbLines.Bottom() + 5);
    EXPECT_EQ(c.edLine.Top, c.Label2.Bottom() + 5);
    EXPECT_EQ(c.btnOK.Top, c.edLine.Bottom() + 5);
    EXPECT_EQ(c.btnOK.Left, 20);
    EXPECT_EQ(c.btnCancel.Top, c.btnOK.Top);
    EXPECT_EQ(c.btnCancel.Right(), 300 - 20);
    EXPECT_EQ(c.btnCancel.Width, 80);
    // The list takes what the other rows leave: the buttons end as far from the bottom as
    // the first label starts from the top.
    EXPECT_EQ(c.btnOK.Bottom(), 400 - 10);
}

TEST(DialogLayout, LegendListNeverGetsANegativeHeight)
{
    TLineNamesControls measured = MeasuredLineNames();
    // With this label the list would get 167 - (300 + 13 + 21 + 25) - 40 = -232, which has to end
    // as 0.
    measured.Label1.Height = 300;
    EXPECT_EQ(LayoutLineNames(LineNamesMinClient, measured).lbLines.Height, 0);
}

TEST(DialogLayout, ActiveCurvesPutsThreeButtonRowsUnderTheList)
{
    TActiveLinesControls measured;
    measured.Label1 = {5, 8, 40, 13};
    measured.Label2 = {60, 26, 30, 13};
    measured.Label3 = {12, 26, 40, 13};
    measured.lbLines = {0, 0, 1, 1};
    measured.ActivateDesactivateButton = {0, 0, 170, 25};
    measured.ActivateButton = {0, 0, 90, 24};
    measured.DesactivateButton = {0, 0, 100, 24};
    measured.btnOK = {0, 0, 75, 26};
    measured.btnCancel = {0, 0, 70, 26};

    const TActiveLinesControls c = LayoutActiveLines({320, 360}, measured);
    EXPECT_EQ(c.Label1.Left, 10);
    EXPECT_EQ(c.Label1.Width, 300);
    EXPECT_EQ(c.Label1.Top, 8);
    EXPECT_EQ(c.lbLines.Left, 10);
    EXPECT_EQ(c.lbLines.Width, 300);
    EXPECT_EQ(c.lbLines.Top, 8 + 13 + 13 + 10);
    // The 50 is five gaps of 10: above the list, below it, two between the button rows and one
    // under the last. That gives a list of 201, from 44 to 245.
    EXPECT_EQ(c.lbLines.Height, 360 - 8 - 13 - 13 - (24 + 25 + 26) - 50);
    EXPECT_EQ(c.ActivateDesactivateButton.Left, 15);
    EXPECT_EQ(c.ActivateDesactivateButton.Top, c.lbLines.Bottom() + 10);
    EXPECT_EQ(c.ActivateButton.Left, 10);
    EXPECT_EQ(c.ActivateButton.Top, c.ActivateDesactivateButton.Bottom() + 10);
    EXPECT_EQ(c.DesactivateButton.Top, c.ActivateButton.Top);
    EXPECT_EQ(c.DesactivateButton.Right(), 320 - 10);
    EXPECT_EQ(c.btnOK.Left, 20);
    EXPECT_EQ(c.btnOK.Top, c.ActivateButton.Bottom() + 10);
    EXPECT_EQ(c.btnCancel.Top, c.btnOK.Top);
    EXPECT_EQ(c.btnCancel.Right(), 320 - 20);
    EXPECT_EQ(c.btnOK.Bottom(), 360 - 10);
    // The column headings stay where they were.
    EXPECT_EQ(c.Label2.Left, 60);
    EXPECT_EQ(c.Label2.Top, 26);
    EXPECT_EQ(c.Label3.Left, 12);
    EXPECT_EQ(c.Label3.Top, 26);
}

TEST(DialogLayout, PageSetupDialogSitsCentredAcrossAndAThirdDown)
{
    struct Case {
        TDialogSize window;
        TDialogSize screen;
        int32_t x;
        int32_t y;
    };
    // The spare width is halved and the spare height divided by three: (1024 - 400) / 2 = 312 and
    // (768 - 300) / 3 = 156. For 401x301 the fractions of 311.5 and 155.67 are dropped.
    const Case cases[] = {
        {{400, 300}, {1024, 768}, 312, 156},
        {{401, 301}, {1024, 768}, 311, 155},
        {{1024, 768}, {1024, 768}, 0, 0},
        // Larger than the screen: the divisions truncate toward zero, not downwards.
        {{1101, 900}, {1024, 768}, -38, -44},
    };
    for (const Case& c : cases) {
        const TDialogPoint place = CenteredDialogPosition(c.window, c.screen);
        EXPECT_EQ(place.X, c.x) << c.window.Width << "x" << c.window.Height;
        EXPECT_EQ(place.Y, c.y) << c.window.Width << "x" << c.window.Height;
    }
}

} // namespace
