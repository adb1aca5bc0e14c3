object Form1: TForm1
  object Label1: TLabel
    Caption = 'x'
    Font.Height = -2147483648
  end
end
