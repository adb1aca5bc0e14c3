// SPDX-License-Identifier: GPL-3.0-or-later
// Repaint marks of the graphic controls, and density scaling of the real window (MulDiv's
// rounding included).
#include <climits>
#include <functional>
#include <sstream>

#include "ComponentFixture.h"
#include "testsupport/HeadlessForm.h"

using namespace comp;
using namespace component_tests;
using testing_support::HeadlessForm;

namespace {

using component_tests::PrintTo;

// ---------------------------------------------------------------------------------- repaint marks

class Marks : public Headless {
protected:
    Marks()
    {
        own->SetCaption("0");
        own->SetColor(clBlack);
        shape->Brush()->SetColor(clBlack);
    }
    TLabel* own = new TLabel(form.get());       // a colour of its own
    TLabel* inherits = new TLabel(form.get());  // the form's colour
    TShape* shape = new TShape(form.get());
};

struct MarkCase {
    const char* name;
    std::function<TControl*(TLabel& own, TLabel& inherits, TShape& shape)> write; // returns the control written
    unsigned marks;
};

class MarkOnChange : public Marks, public testing::WithParamInterface<MarkCase> {};

TEST_P(MarkOnChange, OnceForANewValueNeverForTheSame)
{
    TControl* controls[] = {own, inherits, shape};
    unsigned before[3];
    for (int i = 0; i < 3; ++i)
        before[i] = controls[i]->InvalidateCount();
    TControl* written = GetParam().write(*own, *inherits, *shape);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(controls[i]->InvalidateCount() - before[i], controls[i] == written ? GetParam().marks : 0u)
            << "marks on " << (i == 0 ? "own" : i == 1 ? "inherits" : "shape");
}

INSTANTIATE_TEST_SUITE_P(
    Writes, MarkOnChange,
    testing::Values(
        MarkCase{"label_new_caption", [](TLabel& l, TLabel&, TShape&) { l.SetCaption("255"); return &l; }, 1},
        MarkCase{"label_same_caption", [](TLabel& l, TLabel&, TShape&) { l.SetCaption("0"); return &l; }, 0},
        MarkCase{"label_new_colour", [](TLabel& l, TLabel&, TShape&) { l.SetColor(clRed); return &l; }, 1},
        MarkCase{"label_same_colour", [](TLabel& l, TLabel&, TShape&) { l.SetColor(clBlack); return &l; }, 0},
        MarkCase{"inheriting_label_set_to_the_forms_colour",
                 [](TLabel&, TLabel& l, TShape&) { l.SetColor(clBtnFace); return &l; }, 0},
        MarkCase{"inheriting_label_new_colour", [](TLabel&, TLabel& l, TShape&) { l.SetColor(clLime); return &l; }, 1},
        MarkCase{"shape_new_brush", [](TLabel&, TLabel&, TShape& s) { s.Brush()->SetColor(clRed); return &s; }, 1},
        MarkCase{"shape_same_brush", [](TLabel&, TLabel&, TShape& s) { s.Brush()->SetColor(clBlack); return &s; }, 0}),
    RowName{});

TEST_F(Marks, RepeatedWritesOfOneValueMarkOnce)
{
    const unsigned label = own->InvalidateCount(), brush = shape->InvalidateCount();
    for (int i = 0; i < 3; ++i) {
        own->SetCaption("FF");
        own->SetColor(clBlue);
        shape->Brush()->SetColor(clBlue);
    }
    EXPECT_EQ(own->InvalidateCount() - label, 2u);
    EXPECT_EQ(shape->InvalidateCount() - brush, 1u);
}

// --------------------------------------------------------------------------------------- MulDiv

struct MulDivCase {
    const char* name;
    int a, b, c, expected;
};

class MulDivRounding : public testing::TestWithParam<MulDivCase> {};

TEST_P(MulDivRounding, NearestWithHalvesAwayFromZero)
{
    const MulDivCase& r = GetParam();
    EXPECT_EQ(MulDiv(r.a, r.b, r.c), r.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MulDivRounding,
    testing::Values(MulDivCase{"exact", 26, 16, 13, 32}, MulDivCase{"below_half_rounds_down", 4, 1, 3, 1},
                    MulDivCase{"above_half_rounds_up", 7, 16, 13, 9}, MulDivCase{"half_rounds_up", 1, 1, 2, 1},
                    MulDivCase{"three_halves", 3, 1, 2, 2}, MulDivCase{"negative_half", -1, 1, 2, -1},
                    MulDivCase{"negative_three_halves", -3, 1, 2, -2},
                    MulDivCase{"negative_below_half", -4, 1, 3, -1},
                    MulDivCase{"negative_divisor", 3, 1, -2, -2}, MulDivCase{"both_negative", -3, -1, 2, 2},
                    MulDivCase{"font_height_to_points", -11, 72, 96, -8},
                    MulDivCase{"product_beyond_int", 2000000000, 3, 4, 1500000000},
                    MulDivCase{"int_max_unchanged", INT_MAX, 13, 13, INT_MAX},
                    MulDivCase{"zero_divisor", 5, 5, 0, 0}),
    RowName{});

// -------------------------------------------------------------------------------------- scaling

class Scaling : public testing::Test {
protected:
    // Every control's bounds and font, the client size and the window's place.
    std::string Layout() const
    {
        std::ostringstream s;
        s << f.Left() << "," << f.Top() << " " << f.ClientWidth() << "x" << f.ClientHeight() << "\n";
        for (TControl* c : f.Controls()) {
            s << c->Name() << " " << c->Left() << "," << c->Top() << " " << c->Width() << "x" << c->Height();
            if (auto* l = dynamic_cast<TLabel*>(c))
                s << " font " << l->Font().Height();
            s << "\n";
        }
        return s.str();
    }
    static std::string Bounds(const TControl* c)
    {
        return std::to_string(c->Left()) + "," + std::to_string(c->Top()) + " " + std::to_string(c->Width()) + "x"
            + std::to_string(c->Height());
    }
    void ScaleTo(int n)
    {
        f.ScaleForScreen(96, [n](const TFont&) { return n; });
    }

    HeadlessForm h;
    TForm1& f = *h.form;
};

TEST_F(Scaling, DesignedTextHeightChangesNothing)
{
    const std::string before = Layout();
    ScaleTo(13);
    EXPECT_EQ(Layout(), before);
}

TEST_F(Scaling, TallerTextScalesEveryEdge)
{
    ScaleTo(16);
    EXPECT_EQ(Bounds(f.ScrollBar1), "9,281 280x16");
    EXPECT_EQ(Bounds(f.Label4), "96,48 169x129");
    EXPECT_EQ(Bounds(f.Shape2), "368,57 41x48");
    EXPECT_EQ(f.ClientWidth(), 633);
    EXPECT_EQ(f.ClientHeight(), 485);
    EXPECT_EQ(f.Left(), 223);
    EXPECT_EQ(f.Top(), 115);
}

} // namespace
