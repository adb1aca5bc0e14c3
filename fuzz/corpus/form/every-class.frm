// One component of each class with the properties each reads, into a form that asks for none.
object Form1: TForm1
  Left = -5
  Top = $10
  Caption = 'It''s a form'
  ClientWidth = 300
  ClientHeight = 200
  Color = $00FF00
  BorderIcons = [biSystemMenu, biMinimize]
  BorderStyle = bsSingle
  Position = poScreenCenter
  WindowState = wsNormal
  Scaled = False
  Font.Height = -13
  Font.Style = [fsBold]
  PixelsPerInch = 120
  TextHeight = 16
  object Label1: TLabel
    Left = 1
    Top = 2
    AutoSize = True
    Caption = 'Два слова'
    Transparent = True
    ParentFont = False
    Font.Color = clRed
  end
  object ScrollBar1: TScrollBar
    Min = -10
    Max = 10
    Position = 3
    SmallChange = 2
    LargeChange = 5
    PageSize = 0
    Kind = sbHorizontal
    TabStop = True
    OnChange = ScrollBar1Change
  end
  object CheckBox1: TCheckBox
    Caption = 'On'
    Alignment = taRightJustify
    Checked = True
    State = cbChecked
    AllowGrayed = False
    OnClick = CheckBox1Click
  end
  object Button1: TButton
    Caption = 'Go'
    Default = False
    Cancel = False
    ModalResult = mrNone
    Enabled = False
    Visible = False
    OnClick = Button1Click
  end
  object Timer1: TTimer
    Interval = 250
    Enabled = True
    OnTimer = Timer1Timer
  end
  object Shape1: TShape
    Shape = stRectangle
    Brush.Color = clYellow
    Brush.Style = bsClear
    Pen.Color = clNavy
    Pen.Style = psClear
    Pen.Width = 3
  end
  object Image1: TImage
    Picture = 'monitor.jpg'
    Center = False
    Proportional = False
    Stretch = False
    Cursor = crArrow
  end
end
