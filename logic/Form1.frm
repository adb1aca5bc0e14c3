object Form1: TForm1
  Left = 223
  Top = 115
  BorderIcons = [biSystemMenu, biMinimize]
  BorderStyle = bsDialog
  Caption = 'Цветовая модель RGB'
  ClientHeight = 394
  ClientWidth = 514
  Color = clGradientInactiveCaption
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -10
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  PixelsPerInch = 96
  TextHeight = 13
  object Label3: TLabel
    Left = 247
    Top = 280
    Width = 46
    Height = 20
    AutoSize = False
    Caption = '0'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clBlue
    Font.Height = -16
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    ParentColor = True
  end
  object Image1: TImage
    Left = 13
    Top = 7
    Width = 267
    Height = 208
    Picture = 'monitor.jpg'
    Stretch = True
  end
  object Label4: TLabel
    Left = 78
    Top = 39
    Width = 137
    Height = 105
    AutoSize = False
    AccessibleName = 'Смешанный цвет'
    Caption = ''
    Color = clBlack
  end
  object Label7: TLabel
    Left = 332
    Top = 280
    Width = 11
    Height = 20
    Caption = '0'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clBlue
    Font.Height = -16
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    ParentColor = True
  end
  object Label10: TLabel
    Left = 299
    Top = 280
    Width = 9
    Height = 20
    Caption = '='
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clBlue
    Font.Height = -16
    Font.Name = 'MS Sans Serif'
    Font.Style = []
    ParentColor = True
  end
  object Label14: TLabel
    Left = 351
    Top = 293
    Width = 15
    Height = 13
    Caption = '16'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clBlue
    Font.Height = -11
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    ParentColor = True
  end
  object Label16: TLabel
    Left = 280
    Top = 293
    Width = 15
    Height = 13
    Caption = '10'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clBlue
    Font.Height = -11
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    ParentColor = True
  end
  object Image2: TImage
    Left = 286
    Top = 7
    Width = 118
    Height = 208
    Picture = 'magnifier.jpg'
    Stretch = True
  end
  object Label5: TLabel
    Left = 332
    Top = 221
    Width = 11
    Height = 20
    Caption = '0'
    Color = clGradientInactiveCaption
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clRed
    Font.Height = -16
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
  end
  object Label1: TLabel
    Left = 247
    Top = 221
    Width = 46
    Height = 20
    AutoSize = False
    Caption = '0'
    Color = clGradientInactiveCaption
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clRed
    Font.Height = -16
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
  end
  object Label11: TLabel
    Left = 280
    Top = 234
    Width = 15
    Height = 13
    Caption = '10'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clRed
    Font.Height = -11
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    ParentColor = True
  end
  object Label12: TLabel
    Left = 351
    Top = 234
    Width = 15
    Height = 13
    Caption = '16'
    Color = clGradientInactiveCaption
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clRed
    Font.Height = -11
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
  end
  object Label8: TLabel
    Left = 299
    Top = 221
    Width = 11
    Height = 20
    Caption = '='
    Color = clGradientInactiveCaption
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clRed
    Font.Height = -16
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
  end
  object Label2: TLabel
    Left = 247
    Top = 247
    Width = 46
    Height = 20
    AutoSize = False
    Caption = '0'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clLime
    Font.Height = -16
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    ParentColor = True
  end
  object Label15: TLabel
    Left = 280
    Top = 260
    Width = 15
    Height = 13
    Caption = '10'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clLime
    Font.Height = -11
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    ParentColor = True
  end
  object Label9: TLabel
    Left = 299
    Top = 247
    Width = 11
    Height = 20
    Caption = '='
    Color = clGradientInactiveCaption
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clLime
    Font.Height = -16
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
  end
  object Label6: TLabel
    Left = 332
    Top = 247
    Width = 11
    Height = 20
    Caption = '0'
    Color = clGradientInactiveCaption
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clLime
    Font.Height = -16
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
  end
  object Label13: TLabel
    Left = 351
    Top = 260
    Width = 15
    Height = 13
    Caption = '16'
    Color = clGradientInactiveCaption
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clLime
    Font.Height = -11
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
  end
  object Shape1: TShape
    Left = 345
    Top = 13
    Width = 33
    Height = 33
    Brush.Color = clBlack
    Shape = stCircle
  end
  object Shape2: TShape
    Left = 299
    Top = 46
    Width = 33
    Height = 39
    Brush.Color = clBlack
    Shape = stCircle
  end
  object Shape3: TShape
    Left = 338
    Top = 46
    Width = 33
    Height = 39
    Brush.Color = clBlack
    Shape = stCircle
  end
  object ScrollBar1: TScrollBar
    Left = 7
    Top = 228
    Width = 228
    Height = 13
    AccessibleName = 'Красный'
    Cursor = crHandPoint
    Max = 255
    LargeChange = 25
    PageSize = 0
    TabOrder = 0
    OnChange = ScrollBar1Change
  end
  object ScrollBar2: TScrollBar
    Left = 7
    Top = 254
    Width = 228
    Height = 13
    AccessibleName = 'Зелёный'
    Cursor = crHandPoint
    Max = 255
    LargeChange = 25
    PageSize = 0
    TabOrder = 1
    OnChange = ScrollBar2Change
  end
  object ScrollBar3: TScrollBar
    Left = 7
    Top = 280
    Width = 228
    Height = 13
    AccessibleName = 'Синий'
    Cursor = crHandPoint
    Max = 255
    LargeChange = 25
    PageSize = 0
    TabOrder = 2
    OnChange = ScrollBar3Change
  end
  object CheckBox1: TCheckBox
    Left = 376
    Top = 224
    Width = 129
    Height = 17
    AccessibleName = 'Автоувеличение красного'
    Caption = 'Автоувеличение'
    Color = clRed
    TabOrder = 3
    OnClick = CheckBox1Click
  end
  object CheckBox2: TCheckBox
    Left = 376
    Top = 256
    Width = 129
    Height = 17
    AccessibleName = 'Автоувеличение зелёного'
    Caption = 'Автоувеличение'
    Color = clLime
    TabOrder = 4
    OnClick = CheckBox2Click
  end
  object CheckBox3: TCheckBox
    Left = 376
    Top = 288
    Width = 129
    Height = 17
    AccessibleName = 'Автоувеличение синего'
    Caption = 'Автоувеличение'
    Color = clBlue
    TabOrder = 5
    OnClick = CheckBox3Click
  end
  object CheckBox4: TCheckBox
    Left = 8
    Top = 320
    Width = 225
    Height = 25
    Caption = 'Оттенки серого цвета'
    Color = clInactiveBorder
    TabOrder = 6
    OnClick = CheckBox4Click
  end
  object Button1: TButton
    Left = 8
    Top = 352
    Width = 225
    Height = 25
    Caption = 'Автовозвращение'
    TabOrder = 7
    OnClick = Button1Click
  end
  object Timer1: TTimer
    Enabled = False
    OnTimer = Timer1Timer
    Left = 416
    Top = 328
  end
  object Timer2: TTimer
    Enabled = False
    OnTimer = Timer2Timer
    Left = 448
    Top = 328
  end
  object Timer3: TTimer
    Enabled = False
    OnTimer = Timer3Timer
    Left = 480
    Top = 328
  end
  object Timer4: TTimer
    Enabled = False
    OnTimer = Timer4Timer
    Left = 416
    Top = 360
  end
end
