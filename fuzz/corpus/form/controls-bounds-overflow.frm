// Left + Width overflows int in TControl::BoundsRect (components/Controls.h) while the form is
// read; ChangeScale (Controls.cpp) overflows the same way when scaling. Moves to corpus/form/
// once the component layer bounds its coordinates.
object Form1: TForm1
  object Shape1: TShape
    Left = 2147483647
    Width = 105
  end
end
